// The save record exactly as the earlier build of the game declared it. Compiled into a
// library named Assembly-CSharp so that the formatter records the same library name.
using System;
using System.Collections.Generic;

[Serializable]
public class SaveData
{
    public List<string> collectedMarble;
}
