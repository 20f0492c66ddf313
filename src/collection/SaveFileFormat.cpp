/*
 * Turns a SaveData record into a byte stream and back. Write passes one Writer through
 * writeHeaderAndClass and writeList, while Read passes one Reader through readHeaderAndClass and
 * readList, which expect the same fields in the same order, so a change to one side needs its
 * match on the other. The Reader's position is the state the read steps share. A mismatch throws
 * Refused, which Read catches and turns into an empty result with a reason.
 */
#include "collection/SaveFileFormat.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nomvale::SaveSystem {

namespace {

// Record types of MS-NRBF used by this record.
enum Record : std::uint8_t {
    // These numbers are written to the file as they stand, so changing one makes existing saves
    // unreadable.
    SerializedStreamHeader = 0x00,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySingleString = 0x11,
};
// Member types (BinaryTypeEnumeration) and the primitive type of the counters.
constexpr std::uint8_t kPrimitive = 0, kSystemClass = 3, kStringArray = 6, kInt32 = 8;

// The object ids the formatter hands out: the record, its library, the list, the slot
// array, then one per name.
constexpr std::int32_t kRootId = 1, kLibraryId = 2, kListId = 3, kItemsId = 4, kFirstNameId = 5;

// Field names of the runtime's list class. Their order here is also the order of the type bytes
// and values in the list record.
constexpr std::string_view kItems = "_items", kSize = "_size", kVersion = "_version";

// Appends to a single growing buffer; nothing is checked here, so the callers are responsible for
// a valid order of records.
class Writer {
public:
    void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void int32(std::int32_t v) {
        // Shifting the unsigned form is well defined for negative numbers too. The low byte goes
        // first: 5 becomes 05 00 00 00 and -1 becomes FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(u >> shift));
    }
    // Length-prefixed string: UTF-8 bytes after their count in 7-bit groups.
    void string(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The low seven bits go first, with the top bit set while more follow. A length of 300
        // gives AC 02: the low seven bits are 2C, marked as AC, and 300 >> 7 is 2.
        while (n >= 0x80) {
            byte(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        byte(static_cast<std::uint8_t>(n));
        out_.append(s);
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Thrown by Reader::refuse and caught in SaveFileFormat::Read, so it does not leave this
// translation unit.
struct Refused {
    std::string why;
};

// Reads from the front of the input; any read past its end refuses the stream.
class Reader {
public:
    // The bytes are not copied: the input has to outlive the reader and every view that string()
    // returns.
    explicit Reader(std::string_view in) : in_(in) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return in_.size() - pos_; }
    bool atEnd() const { return pos_ == in_.size(); }

    [[noreturn]] void refuse(const std::string& what) const {
        throw Refused{what + " at byte " + std::to_string(pos_)};
    }
    std::uint8_t byte() {
        if (atEnd()) refuse("stream ends early");
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    std::int32_t int32() {
        // Testing all four bytes first makes the reported offset the start of the number, not a
        // point inside it.
        if (remaining() < 4) refuse("stream ends early");
        std::uint32_t u = 0;
        for (int shift = 0; shift < 32; shift += 8) u |= std::uint32_t{byte()} << shift;
        return static_cast<std::int32_t>(u);
    }
    std::string_view string() {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = byte();
            // The fifth group is shifted by 28 bits, so a limit of 7 keeps the length within 31
            // bits. It also rules out a continuation bit, which ends the loop after five bytes at
            // the latest.
            if (i == 4 && b > 0x07) refuse("bad string length");
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Comparing with what remains, instead of adding to the position, avoids any overflow.
        if (length > remaining()) refuse("string longer than the stream");
        const std::string_view s = in_.substr(pos_, length);
        pos_ += length;
        return s;
    }

    void expectByte(std::uint8_t want, const char* what) {
        if (byte() != want) {
            // The position is put back before refusing so that the message points at the byte that
            // was wrong; the other expect methods do the same.
            --pos_;
            refuse(std::string("not ") + what);
        }
    }
    void expectInt32(std::int32_t want, const char* what) {
        if (int32() != want) {
            pos_ -= 4;
            refuse(std::string("unexpected ") + what);
        }
    }
    void expectString(std::string_view want, const char* what) {
        const std::size_t at = pos_;
        if (const std::string_view got = string(); got != want) {
            pos_ = at;
            // At most 80 characters of the found text are quoted, which keeps the message short
            // when the input holds a long string.
            refuse(std::string(what) + " is \"" + std::string(got.substr(0, 80)) + "\", not \"" + std::string(want) +
                   "\"");
        }
    }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

// The library record has to come before the class record, whose last field refers to it by
// kLibraryId.
void writeHeaderAndClass(Writer& w) {
    w.byte(SerializedStreamHeader);
    w.int32(kRootId);
    w.int32(-1);  // header id
    w.int32(1);   // major version
    w.int32(0);   // minor version
    w.byte(BinaryLibrary);
    w.int32(kLibraryId);
    w.string(SaveFileFormat::kLibraryName);
    w.byte(ClassWithMembersAndTypes);
    w.int32(kRootId);
    w.string(SaveFileFormat::kClassName);
    w.int32(1);
    w.string(SaveFileFormat::kMemberName);
    w.byte(kSystemClass);
    w.string(SaveFileFormat::kListTypeName);
    w.int32(kLibraryId);
}

// The member value is a reference to the list, whose record follows straight after; that record in
// turn refers to the slot array, which comes last.
void writeList(Writer& w, const CollectedMarbleList& list) {
    w.byte(MemberReference);
    w.int32(kListId);
    w.byte(SystemClassWithMembersAndTypes);
    w.int32(kListId);
    w.string(SaveFileFormat::kListTypeName);
    w.int32(3);
    w.string(kItems);
    w.string(kSize);
    w.string(kVersion);
    w.byte(kStringArray);
    w.byte(kPrimitive);
    w.byte(kPrimitive);
    w.byte(kInt32);
    w.byte(kInt32);
    w.byte(MemberReference);
    w.int32(kItemsId);
    // Values follow in the order of the names above: the array reference, then the count, then the
    // version.
    w.int32(static_cast<std::int32_t>(list.size()));
    w.int32(list.version());

    w.byte(ArraySingleString);
    w.int32(kItemsId);
    w.int32(list.capacity());
    // Names are numbered upwards from 5, one id for each, so three names get 5, 6 and 7.
    std::int32_t id = kFirstNameId;
    for (const std::string& name : list.names()) {
        w.byte(BinaryObjectString);
        w.int32(id++);
        w.string(name);
    }
    // Empty slots are written as one run in the shortest form that fits. Capacity 8 with 5 names
    // leaves 3, a marker and one count byte; 300 needs the four-byte count, as a byte ends at 255.
    // A full list writes nothing here.
    const std::int64_t empty = std::int64_t{list.capacity()} - static_cast<std::int64_t>(list.size());
    if (empty == 1) {
        w.byte(ObjectNull);
    } else if (empty > 1 && empty < 256) {
        w.byte(ObjectNullMultiple256);
        w.byte(static_cast<std::uint8_t>(empty));
    } else if (empty >= 256) {
        w.byte(ObjectNullMultiple);
        w.int32(static_cast<std::int32_t>(empty));
    }
}

// Header, library and the SaveData class record, up to its member value.
void readHeaderAndClass(Reader& r) {
    r.expectByte(SerializedStreamHeader, "a serialized stream");
    // The root and library ids may be any numbers; what counts is that the class record repeats
    // them.
    const std::int32_t rootId = r.int32();
    r.int32();  // header id: unused by a single-object stream
    r.expectInt32(1, "format major version");
    r.expectInt32(0, "format minor version");

    r.expectByte(BinaryLibrary, "a library record");
    const std::int32_t libraryId = r.int32();
    r.expectString(SaveFileFormat::kLibraryName, "library");

    r.expectByte(ClassWithMembersAndTypes, "a class record");
    r.expectInt32(rootId, "root object id");
    r.expectString(SaveFileFormat::kClassName, "class");
    r.expectInt32(1, "member count");
    r.expectString(SaveFileFormat::kMemberName, "member");
    r.expectByte(kSystemClass, "a system class member");
    r.expectString(SaveFileFormat::kListTypeName, "member type");
    r.expectInt32(libraryId, "library id");
}

CollectedMarbleList readList(Reader& r, std::int32_t listId) {
    r.expectByte(SystemClassWithMembersAndTypes, "a list record");
    // Has to be the id that the member reference announced, or the record belongs to some other
    // object.
    r.expectInt32(listId, "list id");
    r.expectString(SaveFileFormat::kListTypeName, "list type");
    r.expectInt32(3, "list member count");
    r.expectString(kItems, "list member");
    r.expectString(kSize, "list member");
    r.expectString(kVersion, "list member");
    r.expectByte(kStringArray, "a string array member");
    r.expectByte(kPrimitive, "a primitive member");
    r.expectByte(kPrimitive, "a primitive member");
    r.expectByte(kInt32, "a 32-bit count");
    r.expectByte(kInt32, "a 32-bit counter");
    r.expectByte(MemberReference, "a reference to the slots");
    const std::int32_t itemsId = r.int32();
    const std::int32_t size = r.int32();
    const std::int32_t version = r.int32();

    r.expectByte(ArraySingleString, "a string array");
    r.expectInt32(itemsId, "slot array id");
    const std::int32_t capacity = r.int32();
    // Both numbers are checked before the loop relies on them: capacity bounds the slots and size
    // divides names from empty slots.
    if (capacity < 0 || capacity > CollectedMarbleList::kMaxCapacity) r.refuse("slot count out of range");
    if (size < 0 || size > capacity) r.refuse("count does not fit the slots");

    // Names fill the first `size` slots, empty slots the rest. Every name takes at least
    // six bytes of input, so the vector never outgrows the stream.
    std::vector<std::string> names;
    std::int64_t slot = 0;
    while (slot < capacity) {
        const std::uint8_t record = r.byte();
        // With size 2 and capacity 4, the first two records must be strings and the other two
        // slots must be covered by null records.
        if (slot < size) {
            if (record != BinaryObjectString) r.refuse("empty or shared slot among the names");
            r.int32();  // object id
            // The name is copied out of the input, so the finished list does not depend on the
            // caller's buffer.
            names.emplace_back(r.string());
            ++slot;
            continue;
        }
        std::int64_t run = 0;
        switch (record) {
            case ObjectNull:
                run = 1;
                break;
            case ObjectNullMultiple256:
                run = r.byte();
                break;
            case ObjectNullMultiple:
                run = r.int32();
                break;
            default:
                r.refuse("name past the count");
        }
        // A run of zero would not advance the slot and a negative one would move it back. Several
        // shorter runs in a row are accepted as long as they add up to the capacity.
        if (run < 1 || run > capacity - slot) r.refuse("empty-slot run does not fit the slots");
        slot += run;
    }
    // The list type makes the final check of names, capacity and version together and may still
    // turn them down.
    auto list = CollectedMarbleList::FromStored(std::move(names), capacity, version);
    if (!list) r.refuse("inconsistent list");
    return std::move(*list);
}

}  // namespace

std::string SaveFileFormat::Write(const SaveData& data) {
    Writer w;
    writeHeaderAndClass(w);
    // An absent list is stored as a null member, which differs from a list that is present but has
    // no names; Read keeps the two apart.
    if (data.collectedMarble)
        writeList(w, *data.collectedMarble);
    else
        w.byte(ObjectNull);
    w.byte(MessageEnd);
    return w.take();
}

// On success `why` is left untouched, so callers should look at it just when the result is empty.
std::optional<SaveData> SaveFileFormat::Read(std::string_view bytes, std::string* why) {
    if (bytes.empty()) {
        if (why) *why = "empty file";
        return std::nullopt;
    }
    Reader r(bytes);
    try {
        readHeaderAndClass(r);
        SaveData data;
        const std::uint8_t member = r.byte();
        if (member == MemberReference) {
            const std::int32_t listId = r.int32();
            data.collectedMarble = readList(r, listId);
        } else if (member != ObjectNull) {
            r.refuse("member is neither a list nor null");
        }
        // Both forms of the member must be followed by the end marker, and after it the input must
        // be used up.
        r.expectByte(MessageEnd, "the end of the stream");
        if (!r.atEnd()) r.refuse("bytes after the end of the stream");
        return data;
    } catch (const Refused& refused) {
        if (why) *why = refused.why;
        return std::nullopt;
    }
}

}  // namespace Nomvale::SaveSystem
