// Reads in chunks, writes cut at the limit, and seeks that never go before the start.

#include "tools/vsthost/memory_stream.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Vantle::VstHost;

TEST(MemoryStream, ReadsInChunksAndCutsWritesAtTheLimit)
{
    MemoryStream stream(std::vector<char>{'a', 'b', 'c', 'd', 'e'});
    // setReadChunk(2) caps every read at two bytes whatever count is asked for, so the reads of 8
    // below return 2 ("ab"), 2 ("cd"), 1 ("e") and then 0.
    stream.setReadChunk(2);
    char buffer[8] = {};
    int32 got = -1;
    EXPECT_EQ(stream.read(buffer, 8, &got), kResultOk);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(stream.read(buffer + 2, 8, &got), kResultOk);
    EXPECT_EQ(stream.read(buffer + 4, 8, &got), kResultOk);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(stream.read(buffer + 5, 8, &got), kResultOk);
    // A read at the end still answers kResultOk and reports the end only through a count of 0.
    EXPECT_EQ(got, 0);
    EXPECT_EQ(std::string(buffer), "abcde");
    EXPECT_EQ(stream.read(buffer, -1, &got), kInvalidArgument);

    MemoryStream out;
    // With a limit of 3, the first write of two bytes fits, and the second finds room for one, so
    // it stores only 'x' and answers kResultFalse.
    out.setWriteLimit(3);
    char data[] = {'x', 'y', 'z', 'w'};
    int32 written = -1;
    EXPECT_EQ(out.write(data, 2, &written), kResultOk);
    EXPECT_EQ(out.write(data, 2, &written), kResultFalse);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(out.bytes(), (std::vector<char>{'x', 'y', 'x'}));

    int64 position = -1;
    // Three bytes are stored, so -1 from the end gives 2, which becomes the current position.
    EXPECT_EQ(out.seek(-1, IBStream::kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ(position, 2);
    // From position 2, -5 would land at -3, before the start, so the seek is refused.
    EXPECT_EQ(out.seek(-5, IBStream::kIBSeekCur, &position), kResultFalse);
}

TEST(MemoryStream, AWriteThatCannotGrowAnswersOutOfMemoryAndWritesNothing)
{
    MemoryStream stream;
    char data[64] = {};
    int32 written = -1;
    {
        // Arms a failure of the first allocation made while it lives; the write must then answer
        // kOutOfMemory instead of throwing.
        const Vantle::Test::AllocationFailure failure(0);
        EXPECT_EQ(stream.write(data, sizeof(data), &written), kOutOfMemory);
        EXPECT_TRUE(failure.failed());
    }
    // The failed write reports zero bytes and leaves both the stored bytes and the position as
    // they were.
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(stream.bytes().empty());
    EXPECT_EQ(stream.position(), 0u);
}
