/*
 * Checks the way from catalogue text to typed config objects. A provider supplies the text or
 * none, ConfigCatalog::Load parses it and publishes the JSON, and GetConfig then builds an object
 * from the entry under the type's id, with defaults for what the entry leaves out. Config types
 * have to be registered before they are read, which the fixture does for the test types. Unusable
 * text costs a log entry and not an exception, so the tests read the recording logger next to the
 * values. Later tests use real files, including the catalogue shipped with the application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/io/Files.h"
#include "sdk/config/Catalog/ConfigCatalog.h"
#include "sdk/config/Catalog/ConfigIds.h"
#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Catalog/RuntimeCatalogProvider.h"
#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/config/Expandable/ExpandableDownloaderProvider.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "sdk/config/Serialization/ConfigSerializerSettings.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "support/platform/TempDir.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/config/StaticCatalogProvider.h"
#include "support/sdk/config/TestConfigs.h"

namespace Nuvio::Sdk::Testing {

// Has a valid id, so the pure virtual method is the one reason for its refusal.
struct AbstractConfig {
    static constexpr const char* ConfigId = "test-abstract";
    virtual ~AbstractConfig() = default;
    virtual void Apply() = 0;
};

// Looks like an ordinary config. What makes it invalid is the ConfigTypeTraits specialisation
// further down, not a base class.
struct SceneObjectConfig {
    static constexpr const char* ConfigId = "test-scene-object";
    int32_t Value = 0;
    static void DescribeMembers(Configuration::MemberTable<SceneObjectConfig>& t) {
        t.Field("Value", &SceneObjectConfig::Value);
    }
};

// Describes its members but has no ConfigId and is not registered, which leaves the absent
// attribute as the reason for its refusal.
struct UnregisteredConfig {
    int32_t Value = 0;
    static void DescribeMembers(Configuration::MemberTable<UnregisteredConfig>& t) {
        t.Field("Value", &UnregisteredConfig::Value);
    }
};

}  // namespace Nuvio::Sdk::Testing

// Has to stand before the first use of the traits for this type. Specialising a template after it
// has been instantiated implicitly is an error the compiler need not report.
template <>
struct Nuvio::Sdk::Configuration::ConfigTypeTraits<Nuvio::Sdk::Testing::SceneObjectConfig> {
    static constexpr TypeTraits Value = TypeTraits::EngineObject;
};

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Testing;
using Logging::LogLevel;

namespace {

// Nothing worse than a trace or an info entry was logged.
void ExpectNoProblems(const RecordingLogger& logger) {
    // Compares whole lists, so a failure prints the unexpected messages and not just their number.
    EXPECT_EQ(logger.Messages(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(logger.Messages(LogLevel::Error), std::vector<std::string>{});
}

class ConfigCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestConfigs(); }

    // Takes an optional because no text and empty text are separate inputs. The catalogue and its
    // serializer share the fixture's logger, so problems from parsing and from reading a config
    // are found in one place.
    std::shared_ptr<ConfigCatalog> Load(std::optional<std::string> text) {
        auto catalog = std::make_shared<ConfigCatalog>(std::make_shared<StaticCatalogProvider>(std::move(text)),
                                                       ConfigSerializerSettings::Create(downloaders, logger), logger);
        catalog->Load();
        return catalog;
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ExpandableDownloaderProvider> downloaders = std::make_shared<ExpandableDownloaderProvider>();
};

// One catalogue text with the results expected from it. The value 1 is AlphaConfig's default, so
// it marks the cases where nothing was taken from the text.
struct LoadCase {
    const char* name;
    std::optional<std::string> text;
    int32_t alphaValue;
    const char* error;  // expected error text, "" for none
};

void PrintTo(const LoadCase& _Case, std::ostream* _Out) { *_Out << _Case.name; }

class ConfigCatalogLoadTest : public ConfigCatalogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigCatalogLoadTest, PublishesTheContentOrTheEmptyCatalogue) {
    const LoadCase& c = GetParam();
    auto catalog = Load(c.text);

    // Stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(catalog->CatalogJson(), nullptr);
    EXPECT_TRUE(catalog->CatalogJson()->is_object());
    EXPECT_EQ(catalog->GetConfig<AlphaConfig>()->Value, c.alphaValue);
    // Downstream reads never see none, whatever the file held.
    EXPECT_NE(catalog->GetConfig<PatchingConfig>(), nullptr);
    auto errors = logger->Messages(LogLevel::Error);
    if (*c.error == '\0') {
        EXPECT_TRUE(errors.empty());
    } else {
        // Exactly one entry: the error is reported for the text as a whole, not again for each
        // config that falls back to its defaults.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
    }
}

// No text, empty text and blanks count as an empty catalogue without an error. The malformed case
// is the object case without its last brace, and it expects 1 and not 5, so nothing from a broken
// text may be used. Valid JSON of another kind gets a message naming that kind.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigCatalogLoadTest,
    ::testing::Values(
        LoadCase{"None", std::nullopt, 1, ""}, LoadCase{"Empty", std::string(), 1, ""},
        LoadCase{"Blank", std::string(" \n\t"), 1, ""},
        LoadCase{"Object", std::string(R"({"test-alpha": {"Value": 5}})"), 5, ""},
        LoadCase{"Malformed", std::string(R"({"test-alpha": {"Value": 5})"), 1,
                 "ConfigCatalog.json is not valid JSON; every config takes its defaults."},
        LoadCase{"Array", std::string("[1, 2]"), 1,
                 "ConfigCatalog.json holds a JSON array instead of an object; every config takes its defaults."},
        LoadCase{"Text", std::string("\"x\""), 1,
                 "ConfigCatalog.json holds a JSON string instead of an object; every config takes its defaults."}),
    [](const auto& info) { return std::string(info.param.name); });

// The message stays the same for all malformed texts; the detail from the parser goes into the
// exception field of the entry, which this test reads.
TEST_F(ConfigCatalogTest, MalformedTextCarriesTheParserErrorInTheLogEntry) {
    Load(std::string("{\"a\": }"));
    auto entries = logger->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].exception.find("parse error"), std::string::npos) << entries[0].exception;
}

TEST_F(ConfigCatalogTest, ReadsMembersOverDefaultsAndIgnoresWhatIsNotAnObject) {
    // Four different entries: an object with one known and one unknown member, a null, an array,
    // and an id no type claims. Alpha takes the new name and keeps its default value of 1; beta
    // and gamma keep their defaults.
    auto catalog = Load(std::string(R"({
        "test-alpha": {"Name": "patched", "Unknown": 3},
        "test-beta": null,
        "test-gamma": [1, 2],
        "not-a-config": {"Value": 9}
    })"));

    auto alpha = catalog->GetConfig<AlphaConfig>();
    EXPECT_EQ(alpha->Name, "patched");
    EXPECT_EQ(alpha->Value, 1);
    auto beta = catalog->GetConfig<BetaConfig>();
    EXPECT_FALSE(beta->Enabled);
    EXPECT_TRUE(beta->Levels.empty());
    EXPECT_EQ(catalog->GetConfig<GammaConfig>()->Rate, 0.5);
    // An id without a config type stays in the catalogue for patches to target.
    EXPECT_TRUE(catalog->CatalogJson()->contains("not-a-config"));
}

TEST_F(ConfigCatalogTest, EveryReadIsANewObject) {
    auto catalog = Load(std::string(R"({"test-alpha": {"Value": 4}})"));
    auto first = catalog->GetConfig<AlphaConfig>();
    auto second = catalog->GetConfig<AlphaConfig>();
    EXPECT_NE(first.get(), second.get());
    // Changing a returned object must not reach the catalogue or other readers, so the next read
    // still gives 4 and not 99.
    first->Value = 99;
    EXPECT_EQ(catalog->GetConfig<AlphaConfig>()->Value, 4);
}

TEST_F(ConfigCatalogTest, UntypedReadGivesAnObjectOfTheRequestedType) {
    auto catalog = Load(std::string(R"({"test-beta": {"Enabled": true, "Levels": [3, 4]}})"));
    ConfigObject object = catalog->GetConfig(ConfigInfo::TypeOf<BetaConfig>());
    auto beta = ConfigObjectCast<BetaConfig>(object);
    ASSERT_NE(beta, nullptr);
    EXPECT_TRUE(beta->Enabled);
    EXPECT_EQ(beta->Levels, (std::vector<int32_t>{3, 4}));
    // Asking for the wrong type throws and does not return null, so a mix-up cannot pass for an
    // absent config.
    EXPECT_THROW(ConfigObjectCast<AlphaConfig>(object), InvalidCastException);
}

TEST_F(ConfigCatalogTest, NothingIsReadBeforeLoad) {
    // Built by hand because the fixture's helper already calls Load. Before that call a typed read
    // gives a null pointer and an untyped one an object without a value, although the type is
    // valid.
    auto catalog = std::make_shared<ConfigCatalog>(std::make_shared<StaticCatalogProvider>(std::string("{}")),
                                                   ConfigSerializerSettings::Create(downloaders, logger), logger);
    EXPECT_EQ(catalog->GetConfig<AlphaConfig>(), nullptr);
    EXPECT_FALSE(catalog->GetConfig(ConfigInfo::TypeOf<AlphaConfig>()).has_value());
}

TEST_F(ConfigCatalogTest, InvalidTypesAreRefusedWithTheirReason) {
    // Registering an invalid type is accepted without an exception. The refusal comes when a
    // config of that type is requested, and the type is left out of ConfigTypes.
    ConfigInfo::Register<AbstractConfig>();
    ConfigInfo::Register<SceneObjectConfig>();
    auto catalog = Load(std::string("{}"));

    struct Case {
        Foundation::Type type;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {ConfigInfo::TypeOf<AbstractConfig>(), "Config Type must not be abstract."},
        {ConfigInfo::TypeOf<SceneObjectConfig>(), "Config Type must not derive from the engine's Object."},
        {ConfigInfo::TypeOf<UnregisteredConfig>(), "Config Type must have a ConfigAttribute."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(ConfigInfo::IsValidConfigType(c.type));
        // Caught by hand and not with EXPECT_THROW, because the message and the type carried by
        // the exception are checked too. ADD_FAILURE covers the path where nothing is thrown.
        try {
            catalog->GetConfig(c.type);
            ADD_FAILURE() << "no exception";
        } catch (const InvalidConfigTypeException& e) {
            EXPECT_EQ(std::string(e.what()), "Type " + c.type->FullName() + " is an invalid config type. " + c.reason);
            EXPECT_EQ(e.ConfigType(), c.type);
        }
        for (Foundation::Type listed : ConfigInfo::ConfigTypes()) EXPECT_NE(listed, c.type);
    }
    EXPECT_THROW(catalog->GetConfig<UnregisteredConfig>(), InvalidConfigTypeException);
    // A null type is a caller's mistake and gets its own exception, different from that for an
    // invalid config type.
    EXPECT_THROW(ConfigInfo::GetConfigAttribute(nullptr), ArgumentNullException);
}

TEST_F(ConfigCatalogTest, ConfigTypesAreFoundByTheirExactId) {
    EXPECT_EQ(ConfigInfo::GetConfigType("test-alpha"), ConfigInfo::TypeOf<AlphaConfig>());
    EXPECT_EQ(ConfigInfo::GetConfigType("sdk-config-patching"), ConfigInfo::TypeOf<PatchingConfig>());
    EXPECT_EQ(ConfigInfo::GetConfigType("sdk-config-expandable"), ConfigInfo::TypeOf<ExpandableConfig>());
    // Ids are compared with their case. An unknown id gives null and does not throw, so callers
    // have to check the result.
    EXPECT_EQ(ConfigInfo::GetConfigType("TEST-ALPHA"), nullptr);
    EXPECT_EQ(ConfigInfo::GetConfigType("not-a-config"), nullptr);

    // The full name uses dots and not the C++ separator. It also appears in the text of the
    // invalid type exception.
    EXPECT_EQ(ConfigInfo::TypeOf<PatchingConfig>()->FullName(), "Nuvio.Sdk.Configuration.PatchingConfig");
    EXPECT_FALSE(ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<PatchingConfig>()).CanCreateManually);
    EXPECT_FALSE(ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<BetaConfig>()).CanCreateManually);
    EXPECT_TRUE(ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<AlphaConfig>()).CanCreateManually);
}

class RuntimeCatalogProviderTest : public ::testing::Test {
protected:
    // Declared before fileSystem, whose initializer uses it. Members are initialized in the order
    // of their declaration, so swapping them would pass an empty pointer.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Foundation::IFileSystem> fileSystem = std::make_shared<Foundation::DefaultFileSystem>(logger);
    outpost::test::TempDir dir;
};

TEST_F(RuntimeCatalogProviderTest, MissingFileIsAWarningAndNone) {
    RuntimeCatalogProvider provider(logger, fileSystem, Foundation::TargetDirectory(dir.Path()));
    // A missing file gives no text and a warning. Given to the catalogue, that result means
    // defaults without an error, as the None case of the load tests shows.
    EXPECT_EQ(provider.GetCatalog(), std::nullopt);
    EXPECT_EQ(logger->Messages(LogLevel::Warning), std::vector<std::string>{"ConfigCatalog.json not found."});
}

TEST_F(RuntimeCatalogProviderTest, ReadsTheFileUnderItsRoot) {
    // The path below the root is fixed by the provider. The file is called Catalog.json here,
    // while the log messages speak of ConfigCatalog.json.
    platform::Files::WriteText(dir / "Nuvio/Configuration/Catalog.json", R"({"test-alpha": {}})");
    RuntimeCatalogProvider provider(logger, fileSystem, Foundation::TargetDirectory(dir.Path()));
    EXPECT_EQ(provider.GetCatalog(), std::optional<std::string>(R"({"test-alpha": {}})"));
    ExpectNoProblems(*logger);
}

// The catalogue the application ships.
class ShippedCatalogTest : public ConfigCatalogTest {
protected:
    // Reads through the real provider and file system, with the content directory supplied by the
    // build as a macro. They share the fixture's logger, so a missing file or a parse error is
    // caught by ExpectNoProblems.
    std::shared_ptr<ConfigCatalog> LoadShipped() {
        auto fileSystem = std::make_shared<Foundation::DefaultFileSystem>(logger);
        auto provider = std::make_shared<RuntimeCatalogProvider>(
            logger, fileSystem,
            Foundation::TargetDirectory((std::filesystem::path(OUTPOST_CONTENT_DIR) / "StreamingAssets").string()));
        auto catalog = std::make_shared<ConfigCatalog>(provider, ConfigSerializerSettings::Create(downloaders, logger),
                                                       logger);
        catalog->Load();
        return catalog;
    }
};

TEST_F(ShippedCatalogTest, HoldsAnObjectForEveryConfigId) {
    auto catalog = LoadShipped();
    ExpectNoProblems(*logger);
    // A reference into the content the catalogue holds, so catalog has to stay in scope while it
    // is used.
    const Json& json = *catalog->CatalogJson();
    for (const auto& entry : ConfigIds::All()) {
        auto it = json.find(std::string(entry.Id));
        // Has to be an assertion, because the next line dereferences the iterator.
        ASSERT_NE(it, json.end()) << entry.Id;
        EXPECT_TRUE(it->is_object()) << entry.Id;
    }
    // The loop proves that each known id is present. With equal sizes and distinct ids, the file
    // cannot hold an entry that no id stands for, so adding a config means changing both places.
    EXPECT_EQ(json.size(), ConfigIds::All().size());
}

TEST_F(ShippedCatalogTest, ReadsItsOwnConfigsAndKeepsTelemetryOffWithoutCredentials) {
    auto catalog = LoadShipped();
    EXPECT_TRUE(catalog->GetConfig<PatchingConfig>()->UseAllPatchSources);
    auto expandable = catalog->GetConfig<ExpandableConfig>();
    EXPECT_EQ(expandable->ExternCacheRetentionDays, 7);
    EXPECT_EQ(expandable->ExternCacheRetentionSessions, 30);
    // Checked again after the reads, since turning an entry into an object can log problems that
    // loading did not.
    ExpectNoProblems(*logger);

    const Json& json = *catalog->CatalogJson();
    // at() throws when a key is absent, so removing one of these switches fails the test just as
    // turning it on does.
    EXPECT_EQ(json.at("opentelemetry-metrics-config").at("RecordMetrics"), false);
    EXPECT_EQ(json.at("opentelemetry-logger-config").at("RecordLogs"), false);
    EXPECT_EQ(json.at("opentelemetry-traces-config").at("Enabled"), false);
    for (const char* id : {"opentelemetry-metrics-config", "opentelemetry-logger-config", "opentelemetry-traces-config"}) {
        EXPECT_FALSE(json.at(id).contains("Credentials")) << id;
        EXPECT_EQ(json.at(id).at("Endpoint"), "") << id;
    }
    // The ad-quality keys are stand-ins that name themselves so.
    for (const char* key : {"AndroidApiKey", "IosApiKey"})
        EXPECT_EQ(json.at("appharbr-sdk-config").at(key).get<std::string>().rfind("standin-", 0), 0u) << key;
}

}  // namespace

// Run on its own (as ctest does), this is the process's first question to the registry: the
// built-in config types must already carry their attribute, without a prior listing.
TEST(ConfigInfoTest, BuiltInTypesAnswerTheirAttributeOnTheFirstQuestion) {
    // A plain TEST without the catalogue fixture, whose SetUp registers config types and would
    // touch the registry before this question.
    EXPECT_EQ(ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<PatchingConfig>()).Id, PatchingConfig::ConfigId);
    EXPECT_EQ(ConfigInfo::GetConfigAttribute(ConfigInfo::TypeOf<ExpandableConfig>()).Id, ExpandableConfig::ConfigId);
}
