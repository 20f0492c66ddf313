// The save file's bytes against fixtures written by the earlier build's runtime formatter
// (tools/savefixtures/): the same names give the same bytes, a loaded list saved again
// gives the file back, and anything but that record is refused without harm.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/SaveFileFormat.h"

namespace NomvaleTest {
namespace {

using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveFileFormat;

// Checks the save format in both directions, from stored bytes to names and from names to bytes,
// and then feeds the reader damaged input. The helpers load a fixture, build a list by adding
// names singly, and turn a list back into a plain vector for comparison. Equality of bytes covers
// more than the names, since the list's capacity and version are stored with them. Fixtures are
// opened in binary mode so that no byte is translated; a file that cannot be opened fails the test
// but still returns an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "save" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("marble_" + std::to_string(i));
    return names;
}

// Adds one name at a time because each add can raise the capacity and the version, and both end up
// in the file.
CollectedMarbleList added(const std::vector<std::string>& names) {
    CollectedMarbleList list;
    for (const std::string& name : names) list.Add(name);
    return list;
}

std::vector<std::string> namesOf(const CollectedMarbleList& list) { return {list.names().begin(), list.names().end()}; }

struct Fixture {
    const char* file;
    // What the game holds for it: no list, or a list made by adding these names.
    std::optional<std::vector<std::string>> names;
};

// Sizes sit at the edges of the format. Lengths 200 and 17000 need two and three bytes for a
// prefix holding 7 bits per byte. Four and 256 names fill their slots exactly, while 129, 257 and
// 513 force a doubling and leave 127, 255 and 511 empty slots; 511 no longer fits a one-byte
// count.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"null.no", std::nullopt},
        {"empty.no", std::vector<std::string>{}},
        {"one.no", std::vector<std::string>{"apple"}},
        {"three.no", std::vector<std::string>{"apple", "broccoli", "milk"}},
        {"four.no", std::vector<std::string>{"apple", "broccoli", "milk", "rice"}},
        {"five.no", std::vector<std::string>{"apple", "broccoli", "milk", "rice", "cheese"}},
        {"unicode.no", std::vector<std::string>{"cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                                "e",
                                                "\xC3\xA9pinard", "sweet potato"}},
        {"long_names.no", std::vector<std::string>{std::string(200, 'a'), "kale", std::string(17000, 'z')}},
        {"many129.no", numbered(129)},
        {"many256.no", numbered(256)},
        {"many257.no", numbered(257)},
        {"many513.no", numbered(513)},
    };
    return all;
}

TEST(SaveFileFormat, ReadsEveryFixtureAndWritesItsBytesBack) {
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.file);
        const std::string bytes = fixture(f.file);
        std::string why;
        const std::optional<SaveData> read = SaveFileFormat::Read(bytes, &why);
        ASSERT_TRUE(read) << why;
        // Fatal, because the names are read through the optional next; "no list" and "empty list"
        // must stay distinct.
        ASSERT_EQ(read->collectedMarble.has_value(), f.names.has_value());
        if (f.names) {
            EXPECT_EQ(namesOf(*read->collectedMarble), *f.names);
        }
        EXPECT_EQ(SaveFileFormat::Write(*read), bytes) << "load then save changes the file";

        // Starts without a list and keeps it that way for the null fixture, so that file is
        // compared as well.
        SaveData made;
        if (f.names) made.collectedMarble = added(*f.names);
        // The comparison includes capacity and version, so a list with the right names but a
        // different growth history fails.
        EXPECT_EQ(made, *read) << "adding the names one by one gives another capacity or version";
        EXPECT_EQ(SaveFileFormat::Write(made), bytes);
    }
}

TEST(SaveFileFormat, KeepsCapacityAndVersionOfAListItDidNotGrow) {
    // 256 names in 512 slots, added in one step: version 1.
    const std::string bytes = fixture("capacity512.no");
    const auto read = SaveFileFormat::Read(bytes);
    ASSERT_TRUE(read && read->collectedMarble);
    EXPECT_EQ(namesOf(*read->collectedMarble), numbered(256));
    // Adding 256 names singly would give capacity 256 and version 256, so 512 and 1 can come just
    // from the stored values.
    EXPECT_EQ(read->collectedMarble->capacity(), 512);
    EXPECT_EQ(read->collectedMarble->version(), 1);
    EXPECT_EQ(SaveFileFormat::Write(*read), bytes);
    // Builds the same list from its stored parts without reading a file, which shows that the
    // writer takes both numbers from the list.
    EXPECT_EQ(SaveFileFormat::Write({CollectedMarbleList::FromStored(numbered(256), 512, 1)}), bytes);
}

TEST(SaveFileFormat, LoadAddSaveWritesWhatTheEarlierBuildWrote) {
    // A full list grows on the first add after loading.
    auto four = SaveFileFormat::Read(fixture("four.no"));
    ASSERT_TRUE(four && four->collectedMarble);
    // Four names fill four slots, so this add doubles the capacity to 8 and raises the version
    // from 4 to 5.
    EXPECT_TRUE(four->collectedMarble->AddIfMissing("kiwi"));
    // A duplicate must change nothing at all; a raised version would already make the bytes differ
    // below.
    EXPECT_FALSE(four->collectedMarble->AddIfMissing("apple"));
    EXPECT_EQ(SaveFileFormat::Write(*four), fixture("four_add_kiwi.no"));

    // A file without a list: the first collected marble makes a new one.
    auto none = SaveFileFormat::Read(fixture("null.no"));
    ASSERT_TRUE(none);
    ASSERT_FALSE(none->collectedMarble);
    // The list is created on first use, and its first add gives it 4 slots and version 1.
    none->collectedMarble.emplace().AddIfMissing("pear");
    EXPECT_EQ(SaveFileFormat::Write(*none), fixture("null_add_pear.no"));
}

TEST(SaveFileFormat, RefusesEveryTruncation) {
    for (const char* file : {"null.no", "empty.no", "three.no", "five.no", "unicode.no", "many129.no"}) {
        const std::string bytes = fixture(file);
        // Tries each length from 0 up to one byte short of the whole file; the full length is left
        // out because it is valid.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::string why;
            EXPECT_FALSE(SaveFileFormat::Read(std::string_view(bytes).substr(0, length), &why))
                << file << " cut to " << length << " bytes";
            EXPECT_FALSE(why.empty());
        }
    }
}

// `bytes` with the first occurrence of `from` replaced by `to`.
std::string patched(std::string bytes, std::string_view from, std::string_view to) {
    // Only the first match is replaced. A missing pattern fails the test, since an unchanged file
    // would otherwise be taken for a reader that accepts bad input.
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

using namespace std::string_literals;

TEST(SaveFileFormat, RefusesOtherContent) {
    const std::string three = fixture("three.no");  // apple, broccoli, milk in 4 slots
    const std::string five = fixture("five.no");    // five names in 8 slots
    // Numbers are four bytes, lowest first, so this is record type 4 with id 3. The s suffix keeps
    // the zero bytes, at which a plain literal would be cut off.
    const std::string list = "\x04\x03\x00\x00\x00"s;
    // The array record: id 4, then a length of 4 slots.
    const std::string slots = "\x11\x04\x00\x00\x00\x04\x00\x00\x00"s;
    const std::string counts = "\x09\x04\x00\x00\x00\x03\x00\x00\x00"s;  // slots reference, count
    // Most cases change one field of a valid file, so a refusal points to that field. In three.no
    // a count of 4 exceeds the 3 names, and a count of 2 leaves a name in a slot that should be
    // empty. In five.no 5 names and 3 empty slots make 8, so a run of 4 overshoots. Literals are
    // split before "apple" because its "a" would be read as another hex digit.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"a text file", "apple\nbroccoli\n"},
        {"a picture", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR"s},
        {"another class", patched(three, "SaveData", "SaveDatb")},
        {"another library", patched(three, "Assembly-CSharp", "Assembly-CSharq")},
        {"another member", patched(three, "collectedMarble", "collectedMarbla")},
        {"member of another type", patched(three, "List`1", "Lisp`1")},
        {"list record of another type",
         patched(three, list + "\x7fSystem.Collections.Generic.List", list + "\x7fSystem.Collections.Generic.Lisp")},
        {"another format version", patched(three, "\xff\xff\xff\xff\x01"s, "\xff\xff\xff\xff\x02"s)},
        {"reference to a missing list", patched(three, "\x09\x03"s, "\x09\x07"s)},
        {"string length beyond the file", patched(three,
                                                  "\x05"
                                                  "apple",
                                                  "\xff\xff\xff\x7f"
                                                  "apple")},
        {"string length of five bytes", patched(three,
                                                "\x05"
                                                "apple",
                                                "\xff\xff\xff\xff\x0f"
                                                "apple")},
        {"slot count beyond the file", patched(three, slots, "\x11\x04\x00\x00\x00\xff\xff\xff\x7f"s)},
        {"negative slot count", patched(three, slots, "\x11\x04\x00\x00\x00\xff\xff\xff\xff"s)},
        {"name count beyond the slots", patched(three, counts, "\x09\x04\x00\x00\x00\x05\x00\x00\x00"s)},
        {"negative name count", patched(three, counts, "\x09\x04\x00\x00\x00\xff\xff\xff\xff"s)},
        {"name count beyond the names", patched(three, counts, "\x09\x04\x00\x00\x00\x04\x00\x00\x00"s)},
        {"name in an empty slot", patched(three, counts, "\x09\x04\x00\x00\x00\x02\x00\x00\x00"s)},
        {"empty slots beyond the slots", patched(five, "\x0d\x03"s, "\x0d\x04"s)},
        {"run of no empty slots", patched(five, "\x0d\x03"s, "\x0d\x00"s)},
        {"bytes after the end", three + "\x00"s},
        {"two records", three + three},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(SaveFileFormat::Read(c.bytes, &why)) << c.what;
        // A refusal must also explain itself, whatever the kind of damage.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(CollectedMarbleList, GrowsAndCountsLikeTheRuntimeList) {
    // The first add makes 4 slots and a full list doubles: the 5th name gives 8, the 9th gives 16,
    // and 1000 names end at 1024.
    const struct { int adds, capacity; } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {1000, 1024}};
    for (const auto& c : cases) {
        const CollectedMarbleList list = added(numbered(c.adds));
        EXPECT_EQ(list.capacity(), c.capacity) << c.adds << " adds";
        // Each add raises the version by one, whether or not the list had to grow.
        EXPECT_EQ(list.version(), c.adds);
    }
    // Stored parts are checked before a list is made: five names cannot fit four slots, and a
    // negative capacity is refused even without names.
    EXPECT_FALSE(CollectedMarbleList::FromStored(numbered(5), 4, 0)) << "more names than slots";
    EXPECT_FALSE(CollectedMarbleList::FromStored({}, -1, 0));
}

}  // namespace
}  // namespace NomvaleTest
