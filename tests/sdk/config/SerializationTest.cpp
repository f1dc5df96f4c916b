/*
 * Describes a sample object graph through static DescribeMembers tables and checks how
 * JsonSerializer reads and writes it. Reading starts from an object with its constructor defaults
 * and lays the JSON members over it; a value that does not fit is skipped, logged once with its
 * path and leaves the default in place. Trait specialisations supply the enum names, the excluded
 * engine type and the classes allowed behind an interface. Most rules are checked through tables
 * of cases, where a loop clears the recorded log, reads the JSON and checks both the result and
 * the log. Further tests cover writing, type values, extension creation and the error handler.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Debug.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/config/Serialization/SerializationExtensions.h"
#include "sdk/config/Serialization/TypeJsonConverter.h"

namespace Nuvio::Sdk::Configuration::Testing {

// Empty because only the type matters: the ConfigTypeTraits specialisation below classes it as an
// engine animation curve, and members of such a type are neither read nor written.
struct FakeCurve {};

// The gaps between the values separate a number from a position: 5 has to give Slow, which is the
// second entry.
enum class Mode { Off = 0, Slow = 5, Fast = 10 };

// The defaults are different and not zero, so a test can tell a member that was kept from one that
// was cleared.
struct Inner {
    int32_t A = 1;
    int32_t B = 2;
    static void DescribeMembers(MemberTable<Inner>& t) {
        t.Field("A", &Inner::A);
        t.Field("B", &Inner::B);
    }
};

// Abstract, so the serializer cannot create one by itself and depends on "$type" in the JSON to
// choose a class.
class IShape {
public:
    virtual ~IShape() = default;
    virtual std::string Kind() const = 0;
};
// Listed for IShape further down, so a "$type" with this name is accepted where an IShape is
// expected.
struct Circle final : IShape {
    double Radius = 1;
    std::string Kind() const override { return "circle"; }
    static void DescribeMembers(MemberTable<Circle>& t) { t.Field("Radius", &Circle::Radius); }
};
struct Square final : IShape {  // known by name, but not listed for IShape
    double Side = 1;
    std::string Kind() const override { return "square"; }
    static void DescribeMembers(MemberTable<Square>& t) { t.Field("Side", &Square::Side); }
};

struct BaseSettings {
    std::string Shared = "base";
    int32_t BasePrivate = 7;
    static void DescribeMembers(MemberTable<BaseSettings>& t) {
        t.Field("Shared", &BaseSettings::Shared);
        // Private with the serialize-field marker, which is enough for a member of the type
        // itself, as _serializedPrivate in Sample shows. Seen from a derived type it stays hidden:
        // reading Sample leaves it at 7.
        t.Field("BasePrivate", &BaseSettings::BasePrivate).Private().Mark(MemberMarker::SerializeField);
    }
};

// Gathers one member for nearly every reading rule. The initial values are part of the tests,
// which tell "kept", "filled" and "replaced" apart by them, so changing one means changing the
// expectations as well.
struct Sample : BaseSettings {
    bool Enabled = false;
    int32_t Count = 3;
    float Ratio = 0.5f;
    uint8_t Small = 1;
    std::string Name = "default";
    Mode Speed = Mode::Off;
    Inner Nested;
    // List and Fixed start with the same items to show the difference: reading [7] gives 1, 2, 7
    // for List, but only 7 for Fixed, which the table marks as a fixed array.
    std::vector<int32_t> List = {1, 2};
    std::vector<int32_t> Fixed = {1, 2};
    std::set<std::string> Tags = {"a", "b"};
    // Dict and MarkedDict also start alike: reading {"y":2} leaves only y in Dict, but x and y in
    // MarkedDict, because the latter has an explicit JSON name.
    std::map<std::string, int32_t> Dict = {{"x", 1}};
    std::map<std::string, int32_t> MarkedDict = {{"x", 1}};
    std::map<Mode, int32_t> ByMode;
    std::optional<int32_t> Maybe = 4;
    // Ref already holds an object that can be filled, while Shape starts as null and therefore
    // needs a "$type" before anything can be created.
    std::shared_ptr<Inner> Ref = std::make_shared<Inner>();
    std::shared_ptr<IShape> Shape;
    std::vector<std::shared_ptr<IShape>> Shapes;
    int32_t SerializedPrivate = 0;
    int32_t HiddenPrivate = 0;
    int32_t NotSerialized = 0;
    int32_t ByReference = 0;
    FakeCurve Curve;
    Json Raw;
    // Not in the member table, so JSON cannot set it and only the hook below changes it.
    int32_t AfterReadCalls = 0;

    // These accessor pairs are public in C++ so that the table can point to them; whether a setter
    // counts as private is declared in the table through Setter.
    int32_t ReadOnlyLevel() const { return _readOnly; }
    void SetReadOnlyLevel(int32_t v) { _readOnly = v; }
    int32_t CreatedLevel() const { return _created; }
    void SetCreatedLevel(int32_t v) { _created = v; }
    int32_t BackedLevel() const { return _backed; }
    void SetBackedLevel(int32_t v) { _backed = v; }

    // Called by the serializer when a read has finished; the tests expect exactly one call for a
    // read.
    void OnAfterDeserialize() { ++AfterReadCalls; }

    static void DescribeMembers(MemberTable<Sample>& t) {
        t.Field("Enabled", &Sample::Enabled);
        t.Field("Count", &Sample::Count);
        t.Field("Ratio", &Sample::Ratio);
        t.Field("Small", &Sample::Small);
        t.Field("Name", &Sample::Name);
        t.Field("Speed", &Sample::Speed);
        t.Field("Nested", &Sample::Nested);
        t.Field("List", &Sample::List);
        t.Field("Fixed", &Sample::Fixed).FixedArray();
        t.Field("Tags", &Sample::Tags);
        t.Field("Dict", &Sample::Dict);
        // The explicit name does two things: the member is read and written as "marked", and the
        // dictionary is filled instead of replaced.
        t.Field("MarkedDict", &Sample::MarkedDict).JsonName("marked");
        t.Field("ByMode", &Sample::ByMode);
        t.Field("Maybe", &Sample::Maybe);
        t.Field("Ref", &Sample::Ref);
        t.Field("Shape", &Sample::Shape);
        t.Field("Shapes", &Sample::Shapes);
        // Private() alone hides a field, as the next entry shows; the serialize-field marker
        // brings it back.
        t.Field("_serializedPrivate", &Sample::SerializedPrivate).Private().Mark(MemberMarker::SerializeField);
        t.Field("_hiddenPrivate", &Sample::HiddenPrivate).Private();
        // Both this marker and the by-reference marker on the next member keep a member from being
        // read, although the fields are public.
        t.Field("NotSerialized", &Sample::NotSerialized).Mark(MemberMarker::NonSerialized);
        t.Field("ByReference", &Sample::ByReference).Mark(MemberMarker::SerializeReference);
        t.Field("Curve", &Sample::Curve);
        t.Field("Raw", &Sample::Raw);
        // With a private setter and no marker, a value in the JSON is ignored. The two properties
        // below are read because one carries a marker itself and the other has one on its backing
        // field.
        t.Property("ReadOnlyLevel", &Sample::ReadOnlyLevel, &Sample::SetReadOnlyLevel).Setter(MemberAccess::Private);
        t.Property("CreatedLevel", &Sample::CreatedLevel, &Sample::SetCreatedLevel)
            .Setter(MemberAccess::Private)
            .Mark(MemberMarker::CreateProperty);
        t.Property("BackedLevel", &Sample::BackedLevel, &Sample::SetBackedLevel)
            .Setter(MemberAccess::Private)
            .BackingField(MemberMarker::SerializeField);
        // Adds the members of the base type, so "Shared" can be set through the JSON of a Sample.
        t.Base<BaseSettings>();
    }

private:
    int32_t _readOnly = 0;
    int32_t _created = 0;
    int32_t _backed = 0;
};

}  // namespace Nuvio::Sdk::Configuration::Testing

namespace Nuvio::Sdk::Configuration {
template <>
struct ConfigTypeTraits<Testing::FakeCurve> {
    static constexpr TypeTraits Value = TypeTraits::EngineAnimationCurve;
};
template <>
struct ConfigEnum<Testing::Mode> {
    // These names are what the reader accepts for Mode, ignoring case. The list is a
    // function-local static, so it is built once and the returned reference stays valid.
    static const std::vector<std::pair<std::string_view, Testing::Mode>>& Entries() {
        static const std::vector<std::pair<std::string_view, Testing::Mode>> entries = {
            {"Off", Testing::Mode::Off}, {"Slow", Testing::Mode::Slow}, {"Fast", Testing::Mode::Fast}};
        return entries;
    }
};
template <>
struct PolymorphicTypeList<Testing::IShape> {
    // The text is the module name that follows the class name in a written "$type". Square is not
    // added here, so naming it is refused even though the type registry knows it.
    static void Declare(PolymorphicTypes<Testing::IShape>& types) { types.Add<Testing::Circle>("Outpost.Tests"); }
};
}  // namespace Nuvio::Sdk::Configuration

using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Configuration::Testing;
using Nuvio::Sdk::Logging::ILogger;
using Nuvio::Sdk::Logging::LogLevel;

namespace {

// Puts the level in front of each message so that a test can check severity by prefix; category
// and exception are dropped.
class RecordingLogger final : public ILogger {
public:
    void Log(LogLevel level, std::string_view message, std::string_view, std::exception_ptr) override {
        Lines.push_back(std::string(Nuvio::Sdk::Logging::ToString(level)) + ": " + std::string(message));
    }
    std::vector<std::string> Lines;
};

class SerializationTest : public ::testing::Test {
protected:
    SerializationTest() : logger(std::make_shared<RecordingLogger>()), serializer(ConfigSerializerSettings::Create(nullptr, logger)) {
        // Makes the name Square resolvable, so its refusal comes from the IShape list and not from
        // an unknown name.
        TypeRegistry::Register<Square>();
    }
    Sample Read(const char* text) { return serializer.Deserialize<Sample>(Json::parse(text)); }

    // Must stay declared before the serializer: members are initialised in declaration order, and
    // the serializer's settings are created with this logger.
    std::shared_ptr<RecordingLogger> logger;
    JsonSerializer serializer;
};

struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(const Sample&)> check;
};

TEST_F(SerializationTest, ReadsMembersByTheRules) {
    // Some cases need a closer look. In {"fast":1,"5":2} the second key is numeric text and so
    // means Slow. "Count" and "count" are different JSON keys that reach the same member, so the
    // one later in the document wins. 2.5 lies halfway between two integers and goes to the even
    // one, 2.
    const std::vector<ReadCase> cases = {
        {"absent members keep their defaults", "{}",
         [](const Sample& s) {
             EXPECT_EQ(s.Count, 3);
             EXPECT_EQ(s.Name, "default");
             EXPECT_EQ(s.List, (std::vector<int32_t>{1, 2}));
         }},
        {"names match exactly, then ignoring case", R"({"enabled":true,"COUNT":9,"Name":"n"})",
         [](const Sample& s) {
             EXPECT_TRUE(s.Enabled);
             EXPECT_EQ(s.Count, 9);
             EXPECT_EQ(s.Name, "n");
         }},
        {"unknown members are ignored", R"({"Nope":1,"Count":4})", [](const Sample& s) { EXPECT_EQ(s.Count, 4); }},
        {"nested object filled in place", R"({"Nested":{"B":20}})",
         [](const Sample& s) {
             EXPECT_EQ(s.Nested.A, 1);
             EXPECT_EQ(s.Nested.B, 20);
         }},
        {"list appends to the constructor's items", R"({"List":[7]})",
         [](const Sample& s) { EXPECT_EQ(s.List, (std::vector<int32_t>{1, 2, 7})); }},
        {"fixed array is replaced", R"({"Fixed":[7]})",
         [](const Sample& s) { EXPECT_EQ(s.Fixed, (std::vector<int32_t>{7})); }},
        {"set is replaced", R"({"Tags":["z"]})", [](const Sample& s) { EXPECT_EQ(s.Tags, (std::set<std::string>{"z"})); }},
        {"dictionary is replaced", R"({"Dict":{"y":2}})",
         [](const Sample& s) { EXPECT_EQ(s.Dict, (std::map<std::string, int32_t>{{"y", 2}})); }},
        {"dictionary with a JSON attribute is filled", R"({"marked":{"y":2}})",
         [](const Sample& s) { EXPECT_EQ(s.MarkedDict, (std::map<std::string, int32_t>{{"x", 1}, {"y", 2}})); }},
        {"enum keys by name", R"({"ByMode":{"fast":1,"5":2}})",
         [](const Sample& s) { EXPECT_EQ(s.ByMode, (std::map<Mode, int32_t>{{Mode::Fast, 1}, {Mode::Slow, 2}})); }},
        {"null makes an optional none", R"({"Maybe":null})", [](const Sample& s) { EXPECT_FALSE(s.Maybe); }},
        {"null makes a reference none", R"({"Ref":null})", [](const Sample& s) { EXPECT_EQ(s.Ref, nullptr); }},
        {"reference filled in place", R"({"Ref":{"A":5}})",
         [](const Sample& s) {
             ASSERT_NE(s.Ref, nullptr);
             EXPECT_EQ(s.Ref->A, 5);
             EXPECT_EQ(s.Ref->B, 2);
         }},
        {"enum by number, name, any case, numeric text", R"({"Speed":"fast"})",
         [](const Sample& s) { EXPECT_EQ(s.Speed, Mode::Fast); }},
        {"enum by number", R"({"Speed":5})", [](const Sample& s) { EXPECT_EQ(s.Speed, Mode::Slow); }},
        {"enum by numeric text", R"({"Speed":"10"})", [](const Sample& s) { EXPECT_EQ(s.Speed, Mode::Fast); }},
        {"lenient scalars", R"({"Enabled":"TRUE","Count":"12","Ratio":"0.25","Name":15})",
         [](const Sample& s) {
             EXPECT_TRUE(s.Enabled);
             EXPECT_EQ(s.Count, 12);
             EXPECT_FLOAT_EQ(s.Ratio, 0.25f);
             EXPECT_EQ(s.Name, "15");
         }},
        {"a real into an integer rounds half to even", R"({"Count":2.5})", [](const Sample& s) { EXPECT_EQ(s.Count, 2); }},
        {"private field with the serialize-field marker", R"({"_serializedPrivate":3,"_hiddenPrivate":3})",
         [](const Sample& s) {
             EXPECT_EQ(s.SerializedPrivate, 3);
             EXPECT_EQ(s.HiddenPrivate, 0);
         }},
        {"non-serialized and by-reference members are not read", R"({"NotSerialized":3,"ByReference":3})",
         [](const Sample& s) {
             EXPECT_EQ(s.NotSerialized, 0);
             EXPECT_EQ(s.ByReference, 0);
         }},
        {"private setter: only with a marker", R"({"ReadOnlyLevel":3,"CreatedLevel":4,"BackedLevel":5})",
         [](const Sample& s) {
             // Only the property without a marker stays at its initial 0.
             EXPECT_EQ(s.ReadOnlyLevel(), 0);
             EXPECT_EQ(s.CreatedLevel(), 4);
             EXPECT_EQ(s.BackedLevel(), 5);
         }},
        {"base members, private ones hidden", R"({"Shared":"derived","BasePrivate":1})",
         [](const Sample& s) {
             EXPECT_EQ(s.Shared, "derived");
             EXPECT_EQ(s.BasePrivate, 7);
         }},
        {"raw JSON kept as given", R"({"Raw":{"k":[1,"2"]}})",
         [](const Sample& s) { EXPECT_EQ(DumpJson(s.Raw), R"({"k":[1,"2"]})"); }},
        {"later duplicate wins", R"({"Count":1,"count":2})", [](const Sample& s) { EXPECT_EQ(s.Count, 2); }},
        {"after-read hook runs once", R"({"Count":1})", [](const Sample& s) { EXPECT_EQ(s.AfterReadCalls, 1); }},
    };
    // A single Sample is read for each case, and a lenient conversion such as "12" into a number
    // has to happen silently: one recorded line is enough to fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logger->Lines.clear();
        c.check(Read(c.json));
        EXPECT_TRUE(logger->Lines.empty()) << c.name << ": " << (logger->Lines.empty() ? "" : logger->Lines[0]);
    }
}

TEST_F(SerializationTest, ExcludedEngineTypesAreNeverRead) {
    const auto& members = ConfigContractResolver::GetSerializableMembers<Sample>();
    // The exclusion is made where the member list is built, so "Curve" in the JSON is treated like
    // an unknown name and causes no log line.
    EXPECT_EQ(members.Find("Curve"), nullptr);
    Sample s = Read(R"({"Curve":{"keys":[]}})");
    (void)s;
    EXPECT_TRUE(logger->Lines.empty());
}

struct BadValueCase {
    const char* name;
    const char* json;
    // Written with its quotes, because it is searched for as a piece of the log line; that way
    // 'List' cannot be mistaken for 'List[1]'.
    const char* path;  // reported path
    std::function<void(const Sample&)> check;
};

TEST_F(SerializationTest, BadValuesAreSkippedWithOneLogEach) {
    // The smallest unit that is wrong is dropped, not its container: [5,"x",6] still adds 5 and 6
    // to the defaults, giving 1, 2, 5, 6. The index in 'List[1]' is the position in the JSON
    // array, not in the resulting list.
    const std::vector<BadValueCase> cases = {
        {"text into an integer", R"({"Count":"abc","Enabled":true})", "'Count'",
         [](const Sample& s) {
             // The bad value keeps the default, and reading goes on with the members after it.
             EXPECT_EQ(s.Count, 3);
             EXPECT_TRUE(s.Enabled);
         }},
        {"out of range", R"({"Small":300,"Count":5})", "'Small'",
         [](const Sample& s) {
             // 300 does not fit into eight bits; it is rejected, not wrapped round to 44.
             EXPECT_EQ(s.Small, 1);
             EXPECT_EQ(s.Count, 5);
         }},
        {"null into a number", R"({"Count":null})", "'Count'", [](const Sample& s) { EXPECT_EQ(s.Count, 3); }},
        {"object into a text", R"({"Name":{}})", "'Name'", [](const Sample& s) { EXPECT_EQ(s.Name, "default"); }},
        {"scalar into a list", R"({"List":5})", "'List'",
         [](const Sample& s) { EXPECT_EQ(s.List, (std::vector<int32_t>{1, 2})); }},
        {"one bad item of a list", R"({"List":[5,"x",6]})", "'List[1]'",
         [](const Sample& s) { EXPECT_EQ(s.List, (std::vector<int32_t>{1, 2, 5, 6})); }},
        {"one bad entry of a dictionary", R"({"Dict":{"a":1,"b":[]}})", "'Dict.b'",
         [](const Sample& s) { EXPECT_EQ(s.Dict, (std::map<std::string, int32_t>{{"a", 1}})); }},
        {"bad nested member keeps the others", R"({"Nested":{"A":"x","B":9}})", "'Nested.A'",
         [](const Sample& s) {
             EXPECT_EQ(s.Nested.A, 1);
             EXPECT_EQ(s.Nested.B, 9);
         }},
        {"unknown enum name", R"({"Speed":"Warp"})", "'Speed'", [](const Sample& s) { EXPECT_EQ(s.Speed, Mode::Off); }},
        {"bool is not a number", R"({"Count":true})", "'Count'", [](const Sample& s) { EXPECT_EQ(s.Count, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logger->Lines.clear();
        c.check(Read(c.json));
        // Exactly one line for each case shows that an error is not logged again by the enclosing
        // objects. This is an ASSERT because the next lines use Lines[0].
        ASSERT_EQ(logger->Lines.size(), 1u) << c.name;
        EXPECT_NE(logger->Lines[0].find(c.path), std::string::npos) << logger->Lines[0];
        EXPECT_EQ(logger->Lines[0].rfind("Warning: ", 0), 0u) << logger->Lines[0];
    }
}

TEST_F(SerializationTest, TypeSelectsAListedConcreteClass) {
    Sample s = Read(R"({"Shape":{"$type":"Nuvio.Sdk.Configuration.Testing.Circle, Outpost.Tests","Radius":3}})");
    ASSERT_NE(s.Shape, nullptr);
    EXPECT_EQ(s.Shape->Kind(), "circle");
    EXPECT_EQ(static_cast<Circle&>(*s.Shape).Radius, 3);
    EXPECT_TRUE(logger->Lines.empty());

    // Without a module name too; an existing object of that class is filled in place.
    Sample t;
    auto circle = std::make_shared<Circle>();
    t.Shape = circle;
    // Populate writes into an existing object, whereas Deserialize builds a new one; comparing the
    // pointers afterwards shows that the Circle was kept.
    serializer.Populate(Json::parse(R"({"Shape":{"$type":"Nuvio.Sdk.Configuration.Testing.Circle"}})"), t);
    EXPECT_EQ(t.Shape, circle);
}

TEST_F(SerializationTest, TypeOutsideTheListIsRefused) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The cases differ in where they stop. Square resolves but is not listed for IShape; the
    // second name does not resolve at all. In the third, "$type" comes after another member and so
    // is not used to choose a class, which leaves the abstract IShape to be created. The fourth
    // has a number where a text is needed. The last shows that a concrete member such as Nested
    // also refuses an unrelated class.
    const std::vector<Case> cases = {
        {R"({"Shape":{"$type":"Nuvio.Sdk.Configuration.Testing.Square","Side":2}})",
         "Type specified in JSON 'Nuvio.Sdk.Configuration.Testing.Square' is not compatible with "
         "'Nuvio.Sdk.Configuration.Testing.IShape'."},
        {R"({"Shape":{"$type":"System.Diagnostics.Process, System"}})",
         "Error resolving type specified in JSON 'System.Diagnostics.Process'."},
        {R"({"Shape":{"Radius":2,"$type":"Nuvio.Sdk.Configuration.Testing.Circle"}})",
         "Could not create an instance of type Nuvio.Sdk.Configuration.Testing.IShape."},
        {R"({"Shape":{"$type":7}})", "The \"$type\" value must be a text"},
        {R"({"Nested":{"$type":"Nuvio.Sdk.Configuration.Testing.Circle","A":5}})", "is not compatible with"},
    };
    for (const auto& c : cases) {
        logger->Lines.clear();
        Sample s = Read(c.json);
        EXPECT_EQ(s.Shape, nullptr) << c.json;
        // Holds for the Nested case too: when the type is refused the whole object is skipped, so
        // its "A":5 is not applied.
        EXPECT_EQ(s.Nested.A, 1) << c.json;
        ASSERT_EQ(logger->Lines.size(), 1u) << c.json;
        EXPECT_NE(logger->Lines[0].find(c.message), std::string::npos) << logger->Lines[0];
    }
}

TEST_F(SerializationTest, ListOfInterfacesSkipsRefusedItems) {
    Sample s = Read(R"({"Shapes":[{"$type":"Nuvio.Sdk.Configuration.Testing.Circle","Radius":1},
                                  {"$type":"Nuvio.Sdk.Configuration.Testing.Square"},
                                  null,
                                  {"$type":"Nuvio.Sdk.Configuration.Testing.Circle","Radius":2}]})");
    // Of four items the refused Square takes no place in the list, while an explicit null is a
    // valid value and keeps its position. That leaves three entries and one log line.
    ASSERT_EQ(s.Shapes.size(), 3u);
    EXPECT_EQ(static_cast<Circle&>(*s.Shapes[0]).Radius, 1);
    EXPECT_EQ(s.Shapes[1], nullptr);
    EXPECT_EQ(static_cast<Circle&>(*s.Shapes[2]).Radius, 2);
    EXPECT_EQ(logger->Lines.size(), 1u);
}

TEST_F(SerializationTest, WritesAndReadsBack) {
    Sample s;
    s.Count = 8;
    s.Speed = Mode::Slow;
    s.Shape = std::make_shared<Circle>();
    // A lone 0xFF byte is not valid UTF-8. Writing to text must not throw because of it and has to
    // put the replacement character U+FFFD in its place, which is the byte sequence EF BF BD
    // checked below.
    s.Name = std::string("bad\xff");
    s.SetCreatedLevel(2);
    Json written = serializer.Serialize(s);
    // The position matters as much as the presence: the reader uses "$type" to choose a class only
    // when no other member comes before it.
    EXPECT_EQ(written["Shape"].begin().key(), "$type");
    EXPECT_EQ(written["Shape"]["$type"], "Nuvio.Sdk.Configuration.Testing.Circle, Outpost.Tests");
    // Enums are written as numbers, although names are accepted when reading.
    EXPECT_EQ(written["Speed"], 5);
    EXPECT_FALSE(written.contains("_hiddenPrivate"));
    EXPECT_FALSE(written.contains("Curve"));
    EXPECT_TRUE(written.contains("marked"));
    std::string text;
    ASSERT_NO_THROW(text = serializer.SerializeToString(s));
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos);

    Json again = Json::parse(text);
    again["List"] = Json::array();  // the list would otherwise append to the defaults
    Sample back = serializer.Deserialize<Sample>(again);
    EXPECT_EQ(back.Count, 8);
    // The written 5 is turned back into Slow, so number and name forms agree.
    EXPECT_EQ(back.Speed, Mode::Slow);
    EXPECT_EQ(back.CreatedLevel(), 2);
    ASSERT_NE(back.Shape, nullptr);
    EXPECT_EQ(back.Shape->Kind(), "circle");
}

TEST_F(SerializationTest, TypeValuesByFullName) {
    // Registers a main name and an older alias. Both are accepted when reading, but writing uses
    // the main name, so the first entry comes back under a different text than it had.
    TypeRegistry::RegisterAs<Inner>("Nuvio.Sdk.Configuration.Testing.Inner", {"Old.Name.Inner"});
    auto config = serializer.Deserialize<PatchingConfig>(Json::parse(
        R"({"UseAllPatchSources":false,"IncludedPatchSources":["Old.Name.Inner","No.Such.Type",5,"Nuvio.Sdk.Configuration.Testing.Inner"]})"));
    EXPECT_FALSE(config.UseAllPatchSources);
    // An unknown name and a number both become an empty Type instead of being left out, so four
    // entries stay four and the later ones keep their index. That index serves as the priority in
    // CompletePatchDataFactory.
    EXPECT_EQ(config.IncludedPatchSources,
              (std::vector<Type>{Type::Of<Inner>(), Type(), Type(), Type::Of<Inner>()}));
    Json written = serializer.Serialize(config);
    // The empty entries are written as null, which again preserves the positions.
    EXPECT_EQ(DumpJson(written["IncludedPatchSources"]),
              R"(["Nuvio.Sdk.Configuration.Testing.Inner",null,null,"Nuvio.Sdk.Configuration.Testing.Inner"])");
}

// An array at the root is handled like any other bad value: one log line and an object with its
// defaults, with no exception.
TEST_F(SerializationTest, RootThatIsNoObjectGivesDefaults) {
    Sample s = serializer.Deserialize<Sample>(Json::parse("[1]"));
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(logger->Lines.size(), 1u);
}

TEST(SerializationExtensions, FailedCreationIsLoggedAndLeftOut) {
    engine::LogCapture capture;
    // The exception of the factory function does not leave CreateInstance; it becomes one engine
    // error made of the given name and the exception text, and the result is null.
    auto made = SerializationExtensions::CreateInstance("Some.Extension", []() -> std::shared_ptr<IConfigSerializationExtension> {
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(capture.Lines(engine::LogType::Error), std::vector<std::string>{"Failed to create instance of Some.Extension: boom"});
    // Looks at the static list, which is separate from the failed creation above and must hold at
    // least one entry.
    EXPECT_FALSE(SerializationExtensions::Extensions().empty());
}

TEST(SerializationErrors, CallbackSignatureErrorsPropagate) {
    engine::LogCapture capture;
    // The handler decides through Handled: true swallows the error so that reading can go on,
    // false lets it propagate.
    ErrorEventArgs plain{std::make_exception_ptr(JsonSerializationException("bad value")), "x", false};
    ConfigSerializerSettings::HandleSerializationError(plain);
    EXPECT_TRUE(plain.Handled);
    // Exception type, path and initial flag are the same as for the plain error, so only the
    // message can tell the two apart.
    ErrorEventArgs callback{std::make_exception_ptr(JsonSerializationException(
                                "Serialization Callback 'OnAfter' in type 'T' must have a single parameter of type "
                                "'System.Runtime.Serialization.StreamingContext'.")),
                            "x", false};
    ConfigSerializerSettings::HandleSerializationError(callback);
    EXPECT_FALSE(callback.Handled);
    // The count covers both calls together.
    EXPECT_EQ(capture.Lines(engine::LogType::Error).size(), 1u);
}

}  // namespace

namespace {

// The smallest type with a log level member. Its default, Info, is also the value used for the
// writing check.
struct LevelHolder {
    Nuvio::Sdk::Logging::LogLevel MinimumLogLevel = Nuvio::Sdk::Logging::LogLevel::Info;
    static void DescribeMembers(MemberTable<LevelHolder>& t) { t.Field("MinimumLogLevel", &LevelHolder::MinimumLogLevel); }
};

TEST(SerializationEnums, LogLevelsByNumberOrName) {
    JsonSerializer serializer(ConfigSerializerSettings::Create(nullptr));
    using Nuvio::Sdk::Logging::LogLevel;
    // Reading accepts the number 3000 as well as a name in lower case, and both give an enum
    // value.
    EXPECT_EQ(serializer.Deserialize<LevelHolder>(Json::parse(R"({"MinimumLogLevel":3000})")).MinimumLogLevel,
              LogLevel::Error);
    EXPECT_EQ(serializer.Deserialize<LevelHolder>(Json::parse(R"({"MinimumLogLevel":"warning"})")).MinimumLogLevel,
              LogLevel::Warning);
    // A default holder is written with the number of Info, 1000, and not with its name.
    EXPECT_EQ(DumpJson(serializer.Serialize(LevelHolder{})), R"({"MinimumLogLevel":1000})");
}

}  // namespace
