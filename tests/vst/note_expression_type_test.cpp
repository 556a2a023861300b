/*
 * Tests the note expression type, which describes one expression in an info block and turns values
 * into text and back, and the container that holds such types by id. A type either keeps its own
 * range and precision, showing the plain value with that many decimals and reading it back clamped
 * to the range, or takes its default, step count, parameter id and texts from an associated
 * parameter it holds a reference to. The container owns one reference per type, keeps them in the
 * order added, refuses null and duplicate ids, and sends each conversion to the type registered
 * for the id, reaching overridden methods. Two local classes give texts that cannot be mistaken
 * for the defaults.
 */
#include "vst/note_expression_type.h"

#include "tools/vsthost/utf16_text.h"
#include "vst/note_expression_type_container.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::VstHost::asTChar;
using Vantle::VstHost::toU16String;
using VstImpl::NoteExpressionType;
using VstImpl::NoteExpressionTypeContainer;

namespace
{

// Arguments in order: id, title, short title, units, unit 8, default 0.25, minimum 0, maximum
// 0.25, step count 0, flags, precision 2, as the first test reads them back.
IPtr<NoteExpressionType> volumeType()
{
    return owned(new NoteExpressionType(kVolumeTypeID, asTChar(u"Volume"), asTChar(u"Vol"),
                                        asTChar(u"dB"), 8, 0.25, 0.0, 0.25, 0,
                                        NoteExpressionTypeInfo::kIsAbsolute, 2));
}

// A parameter whose texts are easy to tell apart from the default ones.
class PanParameter : public Parameter
{
public:
    PanParameter()
        : Parameter(asTChar(u"Pan"), 0x10008, asTChar(u"%"), 0.5, 0, ParameterInfo::kCanAutomate, 8)
    {
    }
    // Anything below 0.5 reads left, above reads right, and exactly 0.5 reads centre; the
    // terminator is written after the copied text.
    void toString(ParamValue value, String128 string) const override
    {
        const std::u16string s = value < 0.5 ? u"left" : value > 0.5 ? u"right" : u"centre";
        std::copy(s.begin(), s.end(), string);
        string[s.size()] = 0;
    }
    // Only the exact words left and right are read, as 0 and 1; anything else, numbers included,
    // is refused and leaves value alone.
    bool fromString(const TChar* string, ParamValue& value) const override
    {
        if (toU16String(string) == u"left")
            value = 0.0;
        else if (toU16String(string) == u"right")
            value = 1.0;
        else
            return false;
        return true;
    }
};

// Stands for a converter wrapper: the container must reach the override.
class PercentType : public NoteExpressionType
{
public:
    // Id 100000, no unit (-1), default 0.5, range 0 to 1, no steps.
    PercentType()
        : NoteExpressionType(100000, asTChar(u"Custom"), asTChar(u"Cstm"), asTChar(u"%"), -1, 0.5,
                             0.0, 1.0, 0)
    {
    }
    // Scales the value to one digit: 1.0 gives '0' + 9, so "pct 9".
    tresult getStringByValue(NoteExpressionValue value, String128 string) override
    {
        const std::u16string s = std::u16string(u"pct ") + char16_t(u'0' + int(value * 9.0));
        std::copy(s.begin(), s.end(), string);
        string[s.size()] = 0;
        return kResultOk;
    }
    // Ignores the text and always answers 0.75, so a container result of 0.75 proves the override
    // ran.
    tresult getValueByString(const TChar*, NoteExpressionValue& value) override
    {
        value = 0.75;
        return kResultOk;
    }
};

} // namespace

TEST(NoteExpressionType, FullConstructorFillsTheInfo)
{
    auto type = volumeType();
    const NoteExpressionTypeInfo& info = type->getInfo();
    EXPECT_EQ(info.typeId, kVolumeTypeID);
    EXPECT_EQ(toU16String(info.title), u"Volume");
    EXPECT_EQ(toU16String(info.shortTitle), u"Vol");
    EXPECT_EQ(toU16String(info.units), u"dB");
    EXPECT_EQ(info.unitId, 8);
    EXPECT_EQ(info.valueDesc.defaultValue, 0.25);
    EXPECT_EQ(info.valueDesc.minimum, 0.0);
    EXPECT_EQ(info.valueDesc.maximum, 0.25);
    EXPECT_EQ(info.valueDesc.stepCount, 0);
    EXPECT_EQ(info.associatedParameterId, 0u);
    EXPECT_EQ(info.flags, NoteExpressionTypeInfo::kIsAbsolute);
    EXPECT_EQ(type->getPrecision(), 2);
    EXPECT_EQ(type->getAssociatedParameter(), nullptr);
}

TEST(NoteExpressionType, TextsAreCutToTheirFieldsAndMayBeAbsent)
{
    const std::u16string longTitle(300, u'a');
    // A 300-character title is cut to 127 characters; null texts become empty.
    auto type = owned(new NoteExpressionType(kTuningTypeID, asTChar(longTitle.c_str()), nullptr,
                                             nullptr, -1, 0.5, 0.0, 1.0, 0));
    EXPECT_EQ(toU16String(type->getInfo().title), std::u16string(127, u'a'));
    EXPECT_EQ(toU16String(type->getInfo().shortTitle), u"");
    EXPECT_EQ(toU16String(type->getInfo().units), u"");
}

TEST(NoteExpressionType, DefaultTextsShowTheNormalizedValue)
{
    auto type = volumeType();
    String128 string = {};
    // 0.126 at precision 2 rounds up to 0.13; after setPrecision(4), 0.2 shows four decimals.
    ASSERT_EQ(type->getStringByValue(0.126, string), kResultOk);
    EXPECT_EQ(toU16String(string), u"0.13") << "two decimals, rounded";
    type->setPrecision(4);
    ASSERT_EQ(type->getStringByValue(0.2, string), kResultOk);
    EXPECT_EQ(toU16String(string), u"0.2000");
    // A null buffer is refused instead of written.
    EXPECT_EQ(type->getStringByValue(0.2, nullptr), kInvalidArgument);
}

TEST(NoteExpressionType, DefaultReadingKeepsWithinRange)
{
    struct Case
    {
        const char* name;
        const char16_t* input;
        tresult result;
        double value;
    };
    // The volume range is 0 to 0.25, so 3 clamps to 0.25 and -1 to 0; blanks and a leading plus
    // are allowed, while trailing text, non-ASCII characters, empty input and infinity are refused
    // and leave the -7 sentinel.
    const Case cases[] = {
        {"inside", u"0.1", kResultOk, 0.1},
        {"with blanks and plus", u" +0.2 ", kResultOk, 0.2},
        {"above maximum", u"3", kResultOk, 0.25},
        {"below minimum", u"-1", kResultOk, 0.0},
        {"not a number", u"loud", kResultFalse, -7.0},
        {"trailing junk", u"0.1dB", kResultFalse, -7.0},
        {"empty", u"", kResultFalse, -7.0},
        {"not ascii", u"0.1\u00B5", kResultFalse, -7.0},
        {"infinite", u"inf", kResultFalse, -7.0},
    };
    auto type = volumeType();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NoteExpressionValue value = -7.0;
        EXPECT_EQ(type->getValueByString(asTChar(c.input), value), c.result);
        // Compared with a tolerance because 0.1 and 0.2 come from parsed text.
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    NoteExpressionValue value = -7.0;
    EXPECT_EQ(type->getValueByString(nullptr, value), kResultFalse);
    EXPECT_EQ(value, -7.0);
}

TEST(NoteExpressionType, AssociatedParameterGivesDefaultStepsIdAndTexts)
{
    auto pan = owned(new PanParameter);
    // Step count and default are set by hand so the values checked below trace back to the
    // parameter.
    pan->getInfo().stepCount = 0;
    pan->getInfo().defaultNormalizedValue = 0.5;
    // This form takes the parameter in place of default, range and steps, and adds
    // kAssociatedParameterIDValid to the given flags.
    auto type =
        owned(new NoteExpressionType(kPanTypeID, asTChar(u"Pan"), asTChar(u"Pan"), asTChar(u"%"), 8,
                                     pan, NoteExpressionTypeInfo::kIsBipolar));
    EXPECT_EQ(pan->getRefCount(), 2) << "the type holds the parameter";

    const NoteExpressionTypeInfo& info = type->getInfo();
    EXPECT_EQ(info.valueDesc.defaultValue, 0.5);
    EXPECT_EQ(info.valueDesc.minimum, 0.0);
    EXPECT_EQ(info.valueDesc.maximum, 1.0);
    EXPECT_EQ(info.associatedParameterId, 0x10008u);
    EXPECT_EQ(info.flags, NoteExpressionTypeInfo::kIsBipolar |
                              NoteExpressionTypeInfo::kAssociatedParameterIDValid);

    String128 string = {};
    // 0.1 goes through PanParameter's toString and gives left, not the default decimal text.
    ASSERT_EQ(type->getStringByValue(0.1, string), kResultOk);
    EXPECT_EQ(toU16String(string), u"left");
    NoteExpressionValue value = -1.0;
    EXPECT_EQ(type->getValueByString(asTChar(u"right"), value), kResultOk);
    EXPECT_EQ(value, 1.0);
    value = -1.0;
    // 0.3 would pass the default reading, so its refusal shows the parameter's fromString alone
    // decides.
    EXPECT_EQ(type->getValueByString(asTChar(u"0.3"), value), kResultFalse);
    EXPECT_EQ(value, -1.0);

    // Dropping the only IPtr to the type destroys it, which gives back its reference on the
    // parameter.
    type = nullptr;
    EXPECT_EQ(pan->getRefCount(), 1) << "released with the type";
}

TEST(NoteExpressionType, AssociatedParameterStepCountAndDefaultCarryOver)
{
    auto stepped = owned(new PanParameter);
    stepped->getInfo().stepCount = 4;
    stepped->getInfo().defaultNormalizedValue = 0.75;
    // No texts and no unit; step count 4 and default 0.75 come from the parameter.
    auto type = owned(new NoteExpressionType(7, nullptr, nullptr, nullptr, -1, stepped));
    EXPECT_EQ(type->getInfo().valueDesc.stepCount, 4);
    EXPECT_EQ(type->getInfo().valueDesc.defaultValue, 0.75);

    // With a null parameter the default falls back to 0.5 and kAssociatedParameterIDValid stays
    // clear.
    auto plain = owned(new NoteExpressionType(7, nullptr, nullptr, nullptr, -1, nullptr));
    EXPECT_EQ(plain->getInfo().valueDesc.defaultValue, 0.5);
    EXPECT_EQ(plain->getInfo().flags & NoteExpressionTypeInfo::kAssociatedParameterIDValid, 0);
}

TEST(NoteExpressionType, ClassIdentityFollowsTheObjectScheme)
{
    auto type = volumeType();
    EXPECT_STREQ(type->isA(), "NoteExpressionType");
    // Without the base walk only the class's own name matches, so FObject is found only when bases
    // are searched.
    EXPECT_TRUE(type->isTypeOf("NoteExpressionType", false));
    EXPECT_TRUE(type->isTypeOf("FObject", true));
    EXPECT_FALSE(type->isTypeOf("FObject", false));
}

struct ContainerTest : ::testing::Test
{
    // Each add is preceded by addRef because the container takes over one reference per type; the
    // fixture's IPtrs keep theirs, so each type starts a test with a count of 2.
    void SetUp() override
    {
        volume = volumeType();
        custom = owned(new PercentType);
        volume->addRef();
        ASSERT_TRUE(container.addNoteExpressionType(volume));
        custom->addRef();
        ASSERT_TRUE(container.addNoteExpressionType(custom));
    }

    IPtr<NoteExpressionType> volume;
    IPtr<NoteExpressionType> custom;
    // Declared last, so it is destroyed first and releases its references while the IPtrs above
    // still hold theirs.
    NoteExpressionTypeContainer container;
};

TEST_F(ContainerTest, FindsTypesByIndexInAddedOrder)
{
    ASSERT_EQ(container.getNoteExpressionCount(), 2);
    NoteExpressionTypeInfo info{};
    ASSERT_EQ(container.getNoteExpressionInfo(0, info), kResultOk);
    EXPECT_EQ(info.typeId, kVolumeTypeID);
    ASSERT_EQ(container.getNoteExpressionInfo(1, info), kResultOk);
    EXPECT_EQ(info.typeId, 100000u);
    EXPECT_EQ(toU16String(info.title), u"Custom");
    // -1 and 2 fall outside the two entries; both the info query and the index lookup refuse them.
    for (int32 index : {-1, 2})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(container.getNoteExpressionInfo(index, info), kInvalidArgument);
        EXPECT_EQ(container.getNoteExpressionTypeAt(index), nullptr);
    }
}

TEST_F(ContainerTest, ConvertsThroughTheTypeOfTheId)
{
    String128 string = {};
    // Id 100000 reaches PercentType's override, while the volume id uses the default two-decimal
    // text.
    ASSERT_EQ(container.getNoteExpressionStringByValue(100000, 1.0, string), kResultOk);
    EXPECT_EQ(toU16String(string), u"pct 9");
    ASSERT_EQ(container.getNoteExpressionStringByValue(kVolumeTypeID, 0.25, string), kResultOk);
    EXPECT_EQ(toU16String(string), u"0.25");
    NoteExpressionValue value = 0.0;
    EXPECT_EQ(container.getNoteExpressionValueByString(100000, asTChar(u"x"), value), kResultOk);
    EXPECT_EQ(value, 0.75);

    // kTuningTypeID was never added: both conversions answer kResultFalse and value keeps its -1.
    value = -1.0;
    EXPECT_EQ(container.getNoteExpressionStringByValue(kTuningTypeID, 0.5, string), kResultFalse);
    EXPECT_EQ(container.getNoteExpressionValueByString(kTuningTypeID, asTChar(u"1"), value),
              kResultFalse);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(container.getNoteExpressionType(kTuningTypeID), nullptr);
    // The lookup by id hands back the very object added.
    EXPECT_EQ(container.getNoteExpressionType(100000), custom.get());
}

TEST_F(ContainerTest, RefusesDuplicateIdsAndReleasesThem)
{
    // A second type with the volume id; addRef hands the container a reference it must give back
    // when it refuses.
    auto duplicate = volumeType();
    duplicate->addRef();
    EXPECT_FALSE(container.addNoteExpressionType(duplicate));
    EXPECT_EQ(duplicate->getRefCount(), 1) << "the refused reference was released";
    // Null is refused as well and leaves the count at 2.
    EXPECT_FALSE(container.addNoteExpressionType(nullptr));
    EXPECT_EQ(container.getNoteExpressionCount(), 2);
}

TEST_F(ContainerTest, RemovesTypesAndReleasesThem)
{
    // One reference from the IPtr, one held by the container.
    EXPECT_EQ(volume->getRefCount(), 2);
    EXPECT_TRUE(container.removeNoteExpressionType(kVolumeTypeID));
    // A second removal of the same id finds nothing.
    EXPECT_FALSE(container.removeNoteExpressionType(kVolumeTypeID));
    EXPECT_EQ(volume->getRefCount(), 1);
    NoteExpressionTypeInfo info{};
    ASSERT_EQ(container.getNoteExpressionInfo(0, info), kResultOk);
    EXPECT_EQ(info.typeId, 100000u) << "later types move up";

    // removeAll releases the reference of every remaining type.
    container.removeAll();
    EXPECT_EQ(container.getNoteExpressionCount(), 0);
    EXPECT_EQ(custom->getRefCount(), 1);
}

TEST(NoteExpressionTypeContainer, DestructionReleasesItsTypes)
{
    auto type = volumeType();
    {
        NoteExpressionTypeContainer container;
        type->addRef();
        // The extra reference handed over here is the one the container's destructor must release.
        container.addNoteExpressionType(type);
        EXPECT_EQ(type->getRefCount(), 2);
    }
    EXPECT_EQ(type->getRefCount(), 1);
}
