#pragma once

// A test suite whose tests share one private X server, started before the first test and
// stopped after the last; each test fails at once when the server could not start.

#include "tools/editor/xvfb_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vantle::Test
{

template <class Base = ::testing::Test>
class XvfbSuite : public Base
{
protected:
    static void SetUpTestSuite() { xvfb = EditorHost::XvfbServer::start(xvfbError); }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(xvfb) << "cannot run X11 tests: " << xvfbError;
        Base::SetUp();
    }

    static inline std::unique_ptr<EditorHost::XvfbServer> xvfb;
    static inline std::string xvfbError;
};

} // namespace Vantle::Test
