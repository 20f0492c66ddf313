// A file of the engine layer that includes the game: the include check must refuse it.
#include "platform/core/Log.h"
#include "story/StoryManager.h"
