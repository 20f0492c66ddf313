// Writes the save-file fixtures of tests/data/save/ with the runtime's binary formatter.
// Usage: MakeFixtures.exe OUTPUT_FOLDER
//        MakeFixtures.exe --dump FILE   (prints the names as the runtime reads them)
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class MakeFixtures
{
    static string folder;

    static void Save(string name, SaveData data)
    {
        using (var file = File.Open(Path.Combine(folder, name), FileMode.Create))
            new BinaryFormatter().Serialize(file, data);
    }

    static SaveData Load(string name)
    {
        using (var file = File.Open(Path.Combine(folder, name), FileMode.Open))
            return (SaveData)new BinaryFormatter().Deserialize(file);
    }

    static SaveData With(params string[] names)
    {
        var data = new SaveData { collectedMarble = new List<string>() };
        foreach (var n in names) data.collectedMarble.Add(n);
        return data;
    }

    public static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "--dump")
        {
            folder = Path.GetDirectoryName(Path.GetFullPath(args[1]));
            var read = Load(Path.GetFileName(args[1]));
            if (read.collectedMarble == null) Console.WriteLine("null");
            else foreach (var n in read.collectedMarble) Console.WriteLine(n);
            Console.WriteLine("# capacity " + read.collectedMarble?.Capacity + ", count " + read.collectedMarble?.Count);
            return 0;
        }
        folder = args[0];
        Directory.CreateDirectory(folder);

        Save("null.no", new SaveData());
        Save("empty.no", With());
        Save("one.no", With("apple"));
        Save("three.no", With("apple", "broccoli", "milk"));
        Save("four.no", With("apple", "broccoli", "milk", "rice"));
        Save("five.no", With("apple", "broccoli", "milk", "rice", "cheese"));
        Save("unicode.no", With("crème brûlée", "épinard", "sweet potato"));

        // Names whose length prefix takes two and three bytes.
        Save("long_names.no", With(new string('a', 200), "kale", new string('z', 17000)));

        // Runs of empty slots around the one-byte count: 127, none, 255 and 511 of them.
        var names = new List<string>();
        for (int i = 0; i < 513; i++) names.Add("marble_" + i);
        foreach (int count in new[] { 129, 256, 257, 513 })
            Save("many" + count + ".no", With(names.GetRange(0, count).ToArray()));
        // A list made with a set capacity: 256 names in 512 slots, 256 empty ones.
        var sized = new SaveData { collectedMarble = new List<string>(512) };
        sized.collectedMarble.AddRange(names.GetRange(0, 256));
        Save("capacity512.no", sized);

        // Load, add, save, as the game does after a plate game: a full list grows on load.
        var cycle = Load("four.no");
        cycle.collectedMarble.Add("kiwi");
        Save("four_add_kiwi.no", cycle);
        var fromNull = Load("null.no");
        fromNull.collectedMarble = new List<string>();
        fromNull.collectedMarble.Add("pear");
        Save("null_add_pear.no", fromNull);
        return 0;
    }
}
