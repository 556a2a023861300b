/*
 * Tests VstXmlPreset, a float-only attribute list that saves itself as a little-endian length word
 * followed by a NUL-terminated XML document, and loads such streams back. writtenText checks that
 * framing on what write produced. readText frames given text for read. documentWith wraps child
 * elements in a root. The tests pin the exact text written and the bit-exact round trip of floats.
 * They also pin which root children getFloat finds, refusal of malformed or oversized streams
 * without touching the current document, write failures, and the interface query and reference
 * count.
 */
#include "vst/vst_xml_preset.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/vst/state_stream_bytes.h"
#include "tools/vsthost/memory_stream.h"

#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace Steinberg;
using Vantle::Test::lengthWordBytes;
using Vantle::Test::stateStreamBytes;
using Vantle::VstHost::MemoryStream;
using VstImpl::VstXmlPreset;

namespace
{

const FUID kClassId(0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978);
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The root's opening tag as write produces it for kClassId and version "2023.10", left open so
// each test can end it with "/>" or ">".
constexpr const char* kRootOpen =
    "<attributes uid=\"123456789ABCDEF00F1E2D3C4B5A6978\" version=\"2023.10\"";

IPtr<VstXmlPreset> makePreset()
{
    // owned takes over the reference the object starts with, so the returned IPtr holds the only
    // count.
    return owned(new VstXmlPreset(kClassId, "2023.10"));
}

// The stream's length word and the text after it, checked for framing.
std::string writtenText(VstXmlPreset& preset)
{
    MemoryStream stream;
    EXPECT_EQ(preset.write(&stream), kResultOk);
    const std::vector<char>& bytes = stream.bytes();
    // Five bytes is the least a frame can hold: the four-byte word and the NUL.
    if (bytes.size() < 5)
    {
        ADD_FAILURE() << "stream too short";
        return {};
    }
    uint32 length = 0;
    // Builds the length with bytes[0] as the lowest byte, so the word is little-endian; e.g. bytes
    // 0x52 0 0 0 give 82.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
    EXPECT_EQ(length, bytes.size() - 4) << "length word counts every byte after it";
    EXPECT_EQ(bytes.back(), '\0') << "the text ends in its NUL";
    // The string constructor stops at the first NUL, so the returned text leaves out the
    // terminator the length word counted.
    return std::string(bytes.data() + 4);
}

tresult readText(VstXmlPreset& preset, const std::string& text)
{
    // read is handed the text framed by stateStreamBytes rather than as raw bytes.
    MemoryStream stream(stateStreamBytes(text));
    return preset.read(&stream);
}

std::string documentWith(const std::string& children)
{
    // read accepts any uid and version on the root, so these need not match kClassId.
    return std::string(kDeclaration) + "<attributes uid=\"0\" version=\"1\">\n" + children +
           "</attributes>\n";
}

} // namespace

TEST(VstXmlPreset, FreshDocumentIsDeclarationAndEmptyRoot)
{
    auto preset = makePreset();
    const std::string text = writtenText(*preset);
    // A document with no attributes closes its root at once with "/>" instead of a separate
    // closing tag.
    EXPECT_EQ(text, std::string(kDeclaration) + kRootOpen + "/>\n");
    MemoryStream stream;
    preset->write(&stream);
    // Four bytes of length word, the text and one NUL; nothing else is written.
    EXPECT_EQ(stream.bytes().size(), 4 + text.size() + 1);
}

TEST(VstXmlPreset, ParametersPrintOneLineEachWithSeventeenDigits)
{
    auto preset = makePreset();
    // Parameter index 2 of module 10 is tag (2 << 16) | 10.
    EXPECT_EQ(preset->setFloat("131082", 0.5), kResultOk);
    EXPECT_EQ(preset->setFloat("1", 440.0), kResultOk);
    EXPECT_EQ(preset->setFloat("65537", double(0.1f)), kResultOk);
    EXPECT_EQ(preset->setFloat("7", -2.5e-5), kResultOk);
    // Attributes come out in the order they were set, not sorted by id, each indented four spaces.
    // Values keep up to seventeen significant digits with trailing zeros dropped, so 0.5 stays
    // "0.5" while 0.1f widened to double and -2.5e-5 show every digit.
    EXPECT_EQ(writtenText(*preset),
              std::string(kDeclaration) + kRootOpen + ">\n" +
                  "    <attribute id=\"131082\" value=\"0.5\"/>\n"
                  "    <attribute id=\"1\" value=\"440\"/>\n"
                  "    <attribute id=\"65537\" value=\"0.10000000149011612\"/>\n"
                  "    <attribute id=\"7\" value=\"-2.5000000000000001e-05\"/>\n"
                  "</attributes>\n");
}

TEST(VstXmlPreset, ResetDropsEverythingWritten)
{
    auto preset = makePreset();
    preset->setFloat("5", 1.0);
    ASSERT_EQ(preset->reset(), kResultOk);
    double value = 0.0;
    // After reset the key is gone, so getFloat answers kResultFalse instead of the old 1.0.
    EXPECT_EQ(preset->getFloat("5", value), kResultFalse);
    EXPECT_EQ(writtenText(*preset), std::string(kDeclaration) + kRootOpen + "/>\n");
}

TEST(VstXmlPreset, StoredFloatsReadBackBitIdentical)
{
    // The set holds values whose bits a lossy text form would change: the largest and smallest
    // normal floats, a subnormal (1e-40f), negative zero and the float just below 1.
    const float values[] = {0.1f,    1.f / 3.f, -123.456f, 1e-30f, FLT_MAX, -FLT_MAX,
                            FLT_MIN, 1e-40f,    0.f,       -0.f,   20000.f, 0.99999994f};
    auto saved = makePreset();
    for (size_t i = 0; i < std::size(values); ++i)
        ASSERT_EQ(saved->setFloat(std::to_string(i).c_str(), double(values[i])), kResultOk);
    MemoryStream stream;
    ASSERT_EQ(saved->write(&stream), kResultOk);

    // The reader has an empty class id and version, so loading does not depend on matching the
    // writer's identity.
    auto loaded = owned(new VstXmlPreset(FUID(), ""));
    // write left the position at the end; rewind puts it back so read starts at the length word.
    stream.rewind();
    ASSERT_EQ(loaded->read(&stream), kResultOk);
    for (size_t i = 0; i < std::size(values); ++i)
    {
        SCOPED_TRACE(i);
        double value = -1.0;
        ASSERT_EQ(loaded->getFloat(std::to_string(i).c_str(), value), kResultOk);
        // Comparing bits rather than values tells 0.f from -0.f, which compare equal as floats.
        EXPECT_EQ(std::bit_cast<uint32_t>(float(value)), std::bit_cast<uint32_t>(values[i]));
    }
}

TEST(VstXmlPreset, GetFloatWalksRootChildrenUntilFirstNonElement)
{
    struct Case
    {
        const char* name;
        const char* children;
        const char* key;
        tresult result;
        double value;
    };
    // getFloat scans only the root's direct children and matches the id attribute as a whole
    // string, whatever the element's name. It takes the first match as final even when its value
    // is bad. It stops at the first text or comment after an element. It accepts only finite
    // numbers that fill the value apart from surrounding blanks.
    const Case cases[] = {
        {"found", "<attribute id=\"3\" value=\"0.25\"/>", "3", kResultOk, 0.25},
        {"first of duplicates wins",
         "<attribute id=\"3\" value=\"1\"/><attribute id=\"3\" value=\"2\"/>", "3", kResultOk, 1.0},
        {"element name is not looked at", "<other id=\"3\" value=\"4\"/>", "3", kResultOk, 4.0},
        {"element without id is skipped",
         "<attribute value=\"9\"/><attribute id=\"3\" value=\"5\"/>", "3", kResultOk, 5.0},
        {"id must match whole", "<attribute id=\"31\" value=\"1\"/>", "3", kResultFalse, 0.0},
        {"id must not be shorter", "<attribute id=\"3\" value=\"1\"/>", "31", kResultFalse, 0.0},
        {"comment hides what follows",
         "<attribute id=\"1\" value=\"1\"/><!-- x --><attribute id=\"3\" value=\"2\"/>", "3",
         kResultFalse, 0.0},
        {"text hides what follows",
         "<attribute id=\"1\" value=\"1\"/>text<attribute id=\"3\" value=\"2\"/>", "3",
         kResultFalse, 0.0},
        {"leading comment before the first element is passed over",
         "<!-- x --><attribute id=\"3\" value=\"6\"/>", "3", kResultOk, 6.0},
        {"nested elements are not searched",
         "<attribute id=\"1\" value=\"1\"><attribute id=\"3\" value=\"7\"/></attribute>", "3",
         kResultFalse, 0.0},
        {"missing value", "<attribute id=\"3\"/>", "3", kResultFalse, 0.0},
        {"value not a number", "<attribute id=\"3\" value=\"abc\"/>", "3", kResultFalse, 0.0},
        {"value with trailing junk", "<attribute id=\"3\" value=\"1.5x\"/>", "3", kResultFalse,
         0.0},
        {"empty value", "<attribute id=\"3\" value=\"\"/>", "3", kResultFalse, 0.0},
        {"nan refused", "<attribute id=\"3\" value=\"nan\"/>", "3", kResultFalse, 0.0},
        {"infinity refused", "<attribute id=\"3\" value=\"inf\"/>", "3", kResultFalse, 0.0},
        {"beyond double range", "<attribute id=\"3\" value=\"1e999\"/>", "3", kResultFalse, 0.0},
        {"bad first duplicate is final",
         "<attribute id=\"3\" value=\"x\"/><attribute id=\"3\" value=\"2\"/>", "3", kResultFalse,
         0.0},
        {"surrounding blanks and plus sign", "<attribute id=\"3\" value=\" +1e3 \"/>", "3",
         kResultOk, 1000.0},
        {"no children", "", "3", kResultFalse, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto preset = makePreset();
        // Every case document is well formed, so read succeeds and the case tests lookup alone.
        ASSERT_EQ(readText(*preset, documentWith(c.children)), kResultOk);
        double value = -99.0;
        EXPECT_EQ(preset->getFloat(c.key, value), c.result);
        // On failure getFloat must leave value untouched, which the -99 starting value shows.
        EXPECT_EQ(value, c.result == kResultOk ? c.value : -99.0);
    }
}

TEST(VstXmlPreset, ReaderIgnoresRootNameIdentityAndTextAfterNul)
{
    auto preset = makePreset();
    // The root is named state, the element p, and the uid is not the preset's class id; all of it
    // is accepted.
    std::string text = "<state uid=\"FFFF\" version=\"1.0\"><p id=\"8\" value=\"3\"/></state>";
    // The word counts the text, its NUL and the eight garbage bytes after it, so the frame is
    // consistent and only the NUL ends the document.
    std::vector<char> bytes = lengthWordBytes(static_cast<int32_t>(text.size() + 9));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
    for (char c : std::string("<<garbag"))
        bytes.push_back(c);
    MemoryStream stream(bytes);
    ASSERT_EQ(preset->read(&stream), kResultOk);
    double value = 0.0;
    EXPECT_EQ(preset->getFloat("8", value), kResultOk);
    EXPECT_EQ(value, 3.0);
}

TEST(VstXmlPreset, ReadCollectsDocumentFromShortReads)
{
    auto saved = makePreset();
    saved->setFloat("42", 0.75);
    MemoryStream stream;
    ASSERT_EQ(saved->write(&stream), kResultOk);
    stream.rewind();
    // The stream hands out at most three bytes per read, so read must keep reading until the
    // length word and the whole text have arrived.
    stream.setReadChunk(3);

    auto loaded = makePreset();
    ASSERT_EQ(loaded->read(&stream), kResultOk);
    double value = 0.0;
    EXPECT_EQ(loaded->getFloat("42", value), kResultOk);
    EXPECT_EQ(value, 0.75);
}

// Every refused stream must leave the document exactly as it was.
TEST(VstXmlPreset, RefusedStreamsChangeNothing)
{
    const std::string document = documentWith("<attribute id=\"1\" value=\"0.5\"/>");
    // Builds a frame from any length word and at most textBytes of the document, so the word and
    // the bytes present can disagree.
    auto withLength = [&](int32_t word, size_t textBytes)
    {
        std::vector<char> bytes = lengthWordBytes(word);
        bytes.insert(bytes.end(), document.begin(),
                     document.begin() + static_cast<long>(std::min(textBytes, document.size())));
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
    };
    // Cases cover a missing or short length word and a word that is zero, negative, beyond the
    // stream or without text. They also cover text that is not one complete XML element and input
    // nested thousands deep.
    const Case cases[] = {
        {"empty stream", {}},
        {"partial length word", {'\x10', '\0'}},
        {"zero length word", lengthWordBytes(0)},
        {"zero length word before text", withLength(0, document.size())},
        {"negative length word", withLength(-1, document.size())},
        {"most negative length word", withLength(std::numeric_limits<int32_t>::min(), 20)},
        {"length larger than the stream", withLength(int32_t(document.size() + 100), 1000)},
        {"huge length word", withLength(std::numeric_limits<int32_t>::max(), 1000)},
        {"length word without text", lengthWordBytes(50)},
        {"truncated document", stateStreamBytes(document.substr(0, document.size() / 2))},
        {"unclosed root", stateStreamBytes("<attributes><attribute id=\"1\" value=\"2\"/>")},
        {"plain text", stateStreamBytes("not a state document")},
        {"json", stateStreamBytes("{\"1\": 0.5}")},
        {"declaration only", stateStreamBytes(kDeclaration)},
        {"comment only", stateStreamBytes("<!-- nothing -->")},
        {"nul right away", stateStreamBytes(std::string("\0<a/>", 5))},
        {"deep nesting", stateStreamBytes(std::string(20000, '<'))},
        {"deeply nested elements", stateStreamBytes(
                                       []
                                       {
                                           std::string s;
                                           for (int i = 0; i < 5000; ++i)
                                               s += "<a>";
                                           return s;
                                       }())},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto preset = makePreset();
        preset->setFloat("9", 0.125);
        // The text written before the read is the reference the document must still match
        // afterwards.
        const std::string before = writtenText(*preset);

        MemoryStream stream(c.bytes);
        EXPECT_EQ(preset->read(&stream), kResultFalse);
        double value = 0.0;
        EXPECT_EQ(preset->getFloat("9", value), kResultOk);
        EXPECT_EQ(value, 0.125);
        // Comparing the whole written text also catches a refused read that added or changed
        // attributes other than key 9.
        EXPECT_EQ(writtenText(*preset), before);
    }
}

TEST(VstXmlPreset, LengthWordBeyondStreamCostsNoLargeAllocation)
{
    const std::string text = documentWith("<attribute id=\"1\" value=\"0.5\"/>");
    // Each word claims far more bytes than follow or is negative; 2^31-1 would be about 2 GiB if
    // the reader allocated the claimed length up front.
    for (int32_t word : {std::numeric_limits<int32_t>::max(), int32_t(1) << 30, -2})
    {
        SCOPED_TRACE(word);
        std::vector<char> bytes = lengthWordBytes(word);
        bytes.insert(bytes.end(), text.begin(), text.end());
        MemoryStream stream(bytes);
        auto preset = makePreset();
        size_t largest = 0;
        {
            // The inner block limits the counter to the read call, and largest() is taken before
            // it ends.
            Vantle::Test::AllocationCounter counter;
            EXPECT_EQ(preset->read(&stream), kResultFalse);
            largest = counter.largest();
        }
        // A refused read must not allocate anything near the claimed size; 64 KiB is far above
        // this document's own length.
        EXPECT_LT(largest, size_t(64 * 1024));
        // read must not move the position past the bytes the stream holds.
        EXPECT_LE(stream.position(), bytes.size());
    }
}

TEST(VstXmlPreset, RandomBytesAreRefused)
{
    // Fixed seeds give the same fifty streams on every run.
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Sizes run from 4 to 403 bytes, so each buffer has room for a length word.
        std::vector<char> bytes(4 + random() % 400);
        for (char& b : bytes)
            b = static_cast<char>(random());
        // Half the cases carry a plausible length word so the parser sees them.
        if (seed % 2 == 0)
        {
            // The word then matches exactly the bytes after it, so these streams can only fail in
            // parsing.
            const auto word = lengthWordBytes(static_cast<int32_t>(bytes.size() - 4));
            std::copy(word.begin(), word.end(), bytes.begin());
        }
        auto preset = makePreset();
        MemoryStream stream(bytes);
        EXPECT_EQ(preset->read(&stream), kResultFalse);
    }
}

TEST(VstXmlPreset, WriteReportsIncompleteStreams)
{
    struct Case
    {
        const char* name;
        size_t limit;
        size_t expectBytes;
    };
    // The write limit caps how many bytes the stream accepts: 2 cuts the four-byte length word,
    // and 10 lets the word and six text bytes through. write must report either cut as
    // kResultFalse.
    const Case cases[] = {
        {"length word cut", 2, 2},
        {"text cut", 10, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto preset = makePreset();
        MemoryStream stream;
        stream.setWriteLimit(c.limit);
        EXPECT_EQ(preset->write(&stream), kResultFalse);
        // The bytes that did fit stay in the stream; a failed write does not take them back.
        EXPECT_EQ(stream.bytes().size(), c.expectBytes);
    }
}

TEST(VstXmlPreset, NullArgumentsAreRefused)
{
    auto preset = makePreset();
    double value = 0.0;
    // Each entry point refuses null with kInvalidArgument rather than kResultFalse.
    EXPECT_EQ(preset->read(nullptr), kInvalidArgument);
    EXPECT_EQ(preset->write(nullptr), kInvalidArgument);
    EXPECT_EQ(preset->setFloat(nullptr, 1.0), kInvalidArgument);
    EXPECT_EQ(preset->getFloat(nullptr, value), kInvalidArgument);
}

TEST(VstXmlPreset, StoresOnlyFloats)
{
    auto preset = makePreset();
    int64 i = 0;
    Vst::TChar text[8] = {};
    const void* data = nullptr;
    uint32 size = 0;
    // Every non-float accessor answers kNotImplemented, whatever the key.
    EXPECT_EQ(preset->setInt("1", 1), kNotImplemented);
    EXPECT_EQ(preset->getInt("1", i), kNotImplemented);
    EXPECT_EQ(preset->setString("1", text), kNotImplemented);
    EXPECT_EQ(preset->getString("1", text, sizeof(text)), kNotImplemented);
    EXPECT_EQ(preset->setBinary("1", text, 2), kNotImplemented);
    EXPECT_EQ(preset->getBinary("1", data, size), kNotImplemented);
}

TEST(VstXmlPreset, AnswersAttributeListAndCountsReferences)
{
    // Created without owned, so the test follows the reference count by hand from the 1 it starts
    // with.
    auto* preset = new VstXmlPreset(kClassId, "2023.10");
    void* obj = nullptr;
    ASSERT_EQ(preset->queryInterface(Vst::IAttributeList::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<Vst::IAttributeList*>(preset));
    ASSERT_EQ(preset->queryInterface(FUnknown::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<Vst::IAttributeList*>(preset));
    obj = preset;
    // obj is set non-null first to show that a failed query clears it.
    EXPECT_EQ(preset->queryInterface(IBStream::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);

    // The two successful queries each added a reference, so the count is 3 before this addRef
    // makes it 4.
    EXPECT_EQ(preset->addRef(), 4u);
    EXPECT_EQ(preset->release(), 3u);
    EXPECT_EQ(preset->release(), 2u);
    EXPECT_EQ(preset->release(), 1u);
    // This fourth release balances the starting reference, both queries and the addRef.
    EXPECT_EQ(preset->release(), 0u);
}
