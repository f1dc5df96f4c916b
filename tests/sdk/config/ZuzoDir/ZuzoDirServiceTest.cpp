/*
 * These tests drive a ZuzoDirService against a scripted local server and a cache file on disk, and
 * check what it serves, sends, logs and announces. The fixture's subscriptions append to shared
 * event lists, which are cleared to separate one phase of a test from the next. The usual path is
 * to finish the cache load, script an answer, fetch, and then read the service's state, the events
 * and the request bodies the server kept. The answer has to be scripted before the fetch, because
 * the fetch is awaited to its end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/tasks/BlockingWait.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "support/sdk/OverridesBuilder.h"
#include "support/sdk/ZuzoDirFixture.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::Await;
using outpost::test::ScriptedResponse;
using outpost::test::ZuzoDirTestServer;
namespace F = OverridesFixture;
using namespace std::chrono_literals;

namespace {

// Keeps every value recorded on the gauges it made.
class RecordingFactory final : public Nuvio::Sdk::Metrics::IMetricRecorderFactory {
public:
    // A recorder keeps a plain pointer to its factory and appends to the factory's list, so the
    // factory must outlive every recorder it hands out.
    struct Recorder final : Nuvio::Sdk::Metrics::IMetricRecorder {
        RecordingFactory* owner;
        std::string name;
        void Record(double value, const Nuvio::Sdk::Metrics::MetricLabels&) override {
            // A value may be recorded on a thread other than the test's; the test takes the same
            // mutex before it reads the list.
            std::lock_guard lock(owner->mutex);
            owner->values.emplace_back(name, value);
        }
    };
    Nuvio::Sdk::Metrics::MetricRecorderPtr CreateCounter(const std::string& name, const std::optional<std::string>&,
                                                         const Nuvio::Sdk::Metrics::MetricLabels&) override {
        auto r = std::make_shared<Recorder>();
        r->owner = this;
        r->name = name;
        return r;
    }
    // Notes the name and unit, then hands out the same recorder a counter gets. Counters therefore
    // leave no entry in the gauge list, and a gauge made without a unit is noted with an empty
    // one.
    Nuvio::Sdk::Metrics::MetricRecorderPtr CreateGauge(const std::string& name, const std::optional<std::string>& unit,
                                                       const Nuvio::Sdk::Metrics::MetricLabels& labels) override {
        gauges.emplace_back(name, unit.value_or(""));
        return CreateCounter(name, unit, labels);
    }
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> gauges;
    std::vector<std::pair<std::string, double>> values;
};

class ZuzoDirServiceTest : public Nuvio::Sdk::Testing::ZuzoDirFixture {
protected:
    void SetUp() override {
        ZuzoDirFixture::SetUp();
        // Subscribing before the test body runs means that the events of the very first load are
        // recorded too.
        Listen();
    }
    // The start-up's order: the stored configuration (here the empty general group) is in
    // place before any fetch.
    void Loaded() {
        Await(service->Load());
        // The load can announce and log by itself. Wiping both records here lets later counts
        // cover only what the test causes afterwards.
        events.clear();
        logger->Clear();
    }
    // The handlers are bound to the current service object, so a test that puts another service in
    // place must call this again to hear it.
    void Listen() {
        configUpdated = service->ConfigUpdated().Subscribe([this] {
            events.push_back("ConfigUpdated");
            // The thread is noted inside the handler itself, which is what lets a test show where
            // an announcement is delivered, whatever thread did the work.
            eventThreads.push_back(std::this_thread::get_id());
        });
        segmentationUpdated = service->SegmentationInfoUpdated().Subscribe([this] {
            events.push_back("SegmentationInfoUpdated");
            eventThreads.push_back(std::this_thread::get_id());
        });
    }
    void Fetch() { Await(service->FetchConfig("user-1")); }
    void Push(Json attributes) { Await(service->PushAttributes("user-1", std::move(attributes))); }
    ConfigSource Source() const { return service->ConfigInfo().Source(); }
    // Gives JSON null both for an unknown group and for a group without the variable, so a failed
    // lookup shows up as a mismatch in the comparison instead of an exception.
    Json Value(const char* group, const char* name) const {
        auto found = service->GetConfigGroupById(group);
        if (!found || !found->Variables().contains(name)) return nullptr;
        return found->Variables().at(name);
    }
    static Json Answer(std::initializer_list<Json> groups, const std::string& url = {}, const std::string& md5 = {}) {
        // Pushing into an explicit array keeps a single group as a one-element list. With url and
        // md5 left empty, the answer offers no segmentation file.
        Json array = Json::array();
        for (const Json& g : groups) array.push_back(g);
        return ZuzoDirTestServer::Answer(array, url, md5);
    }

    // Must stay declared above the service: members are initialised in order, and the service
    // takes this pointer in its initialiser.
    std::shared_ptr<RecordingFactory> metrics = std::make_shared<RecordingFactory>();
    std::shared_ptr<ZuzoDirService> service = MakeService({}, 2000ms, metrics);
    std::vector<std::string> events;
    std::vector<std::thread::id> eventThreads;
    engine::Subscription configUpdated, segmentationUpdated;
};

}  // namespace

TEST_F(ZuzoDirServiceTest, TheStoredConfigurationIsPutInPlaceOnceAndLaterLoadsShareThatLoad) {
    WriteFile(CacheFile(), StoredAnswer(Json::array({StoredGroup("general", "h1", {{"K", "cached"}})})));
    // Making the service puts nothing in place: until a load has run there is no general group,
    // even though the cache file already exists.
    EXPECT_FALSE(service->GeneralConfigGroup());
    EXPECT_EQ(Source(), ConfigSource::None);

    auto first = service->Load();
    auto second = service->Load();  // while the first still runs
    Await(second);
    // The second caller resumes only once the stored configuration is in place.
    EXPECT_EQ(Value("general", "K"), "cached");
    EXPECT_EQ(Source(), ConfigSource::LocalCache);
    Await(first);
    Await(service->Load());
    // Load was called three times. One call did the reading, and the second and third each logged
    // the skip, hence one message of the first kind, two of the other and a single announcement.
    EXPECT_EQ(logger->Count(LogLevel::Trace, "Loading previous configuration"), 1u);
    EXPECT_EQ(logger->Count(LogLevel::Trace, "Skipping previous configuration loading, it has already already loaded"),
              2u);
    EXPECT_EQ(events, std::vector<std::string>{"ConfigUpdated"});
}

TEST_F(ZuzoDirServiceTest, ALoadOnThePoolAnnouncesItsChangesOnTheMainThread) {
    WriteFile(CacheFile(), StoredAnswer(Json::array({StoredGroup("general", "h1", {{"K", 1}})})));
    Json answer = Json::parse(ReadFile(CacheFile()));
    // The stored form names this key differently from a server answer, which nests
    // segment_bit_array under segmentation. With it the load brings a segmentation as well as a
    // group, so both kinds of event are due.
    answer["SegmentBitArray"] = "gA";
    WriteFile(CacheFile(), answer.dump());
    // As the patch source does: the main thread blocks while the pool loads.
    platform::BlockingWait(platform::ThreadPool::Default().Run([s = service] { return s->Load(); }));
    // The load has finished, yet no handler has run: the announcements wait for the main thread
    // and are delivered by Pump. Calling them straight from the pool would fail here.
    EXPECT_TRUE(events.empty());
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"SegmentationInfoUpdated", "ConfigUpdated"}));
    for (const auto& id : eventThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(ZuzoDirServiceTest, TheGroupsAreReplacedAndAnnouncedOnlyWhenTheyChange) {
    Loaded();
    // A null content stands for a group whose hash the service already holds, so it must keep its
    // own variables. The running total goes 1 for the new groups, stays 1 for equal ids and
    // hashes, becomes 2 when general moves from h1 to h2, and 3 when shop disappears. K stays 2 in
    // that last step although general arrives without content.
    struct Step {
        const char* name;
        Json answer;
        size_t configUpdates;  // in total after the step
        Json value;
    } steps[] = {
        {"first answer", Answer({Group("general", "h1", {{"K", 1}}), Group("shop", "s1", {{"P", 1}})}), 1, 1},
        {"same ids and hashes", Answer({Group("general", "h1", {{"K", 1}}), Group("shop", "s1", nullptr)}), 1, 1},
        {"one new hash", Answer({Group("general", "h2", {{"K", 2}}), Group("shop", "s1", nullptr)}), 2, 2},
        {"a group less", Answer({Group("general", "h2", nullptr)}), 3, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ScriptAnswer(step.answer);
        Fetch();
        // The source is Remote after each successful fetch, including the one that changed nothing
        // and announced nothing.
        EXPECT_EQ(Source(), ConfigSource::Remote);
        EXPECT_EQ(std::count(events.begin(), events.end(), "ConfigUpdated"), static_cast<long>(step.configUpdates));
        EXPECT_EQ(Value("general", "K"), step.value);
    }
    // A group that the last answer did not list is dropped, not kept from earlier.
    EXPECT_FALSE(service->GetConfigGroupById("shop"));
}

TEST_F(ZuzoDirServiceTest, AChangeOfSegmentsAloneIsResolvedAgainFromTheSegmentationFile) {
    Loaded();
    F::File file;
    // Both segments set the same variable of the same group to different texts, so the value read
    // back tells which segment was applied.
    file.Segments = {{0, {{"general", "general", {F::Str("K", "segment 0")}, {}}}},
                     {2, {{"general", "general", {F::Str("K", "segment 2")}, {}}}}};
    const ByteBuffer bytes = F::Build(file);
    server.ServeCdnFile("f.bin", bytes);
    auto answer = [&](const char* bits) {
        // The server's own value for K is "server". Reading a segment's text instead shows that
        // the file was applied over the answer. Group hash, file address and checksum are the same
        // on each call, which leaves the bits as the only difference.
        Json a = Answer({Group("general", "h1", {{"K", "server"}})}, server.CdnUrl("f.bin"), ZuzoDirTestServer::Md5Hex(bytes));
        a["segmentation"] = {{"segment_names", {"s0", "s1", "s2"}}, {"segment_bit_array", bits}};
        return a;
    };
    ScriptAnswer(answer("gA"));  // segment 0
    Fetch();
    EXPECT_EQ(Value("general", "K"), "segment 0");
    // Drops the events of the first fetch, so that the list below holds just those of the segment
    // change.
    events.clear();

    ScriptAnswer(answer("IA"));  // segment 2, same groups, hashes and file
    Fetch();
    EXPECT_EQ(Value("general", "K"), "segment 2");
    EXPECT_EQ(events, (std::vector<std::string>{"SegmentationInfoUpdated", "ConfigUpdated"}));
    EXPECT_EQ(service->SegmentationInfo()->Segments(), std::vector<int32_t>{2});
    // The second fetch names the same file with the same checksum, so it is resolved from what the
    // first one downloaded and the server sees one request.
    EXPECT_EQ(server.CdnRequestCount("f.bin"), 1u);

    // The gauge was created once and got one duration per fetch, because each of the two fetches
    // resolved the groups from the file. Zero is accepted, since a quick computation may measure
    // as no time at all.
    std::lock_guard lock(metrics->mutex);
    EXPECT_EQ(metrics->gauges, (std::vector<std::pair<std::string, std::string>>{
                                   {"sdk.zuzodir.config_computation_time", "s"}}));
    ASSERT_EQ(metrics->values.size(), 2u);
    for (const auto& [name, seconds] : metrics->values) EXPECT_GE(seconds, 0.0);
}

TEST_F(ZuzoDirServiceTest, ASegmentationChangeWithoutAFileIsAnnouncedWithoutAConfigurationUpdate) {
    Loaded();
    auto answer = [&](Json variants) {
        Json a = Answer({Group("general", "h1", {{"K", 1}})});
        a["variant_ids"] = std::move(variants);
        return a;
    };
    ScriptAnswer(answer({"12"}));
    Fetch();
    events.clear();
    // The groups are unchanged and there is no segmentation file, so the variables cannot depend
    // on the variants and no ConfigUpdated follows. "abc" is not a number and is left out, while
    // "7" after it is still read, giving 12 and 7.
    ScriptAnswer(answer({"12", "abc", "7"}));
    Fetch();
    EXPECT_EQ(events, std::vector<std::string>{"SegmentationInfoUpdated"});
    EXPECT_EQ(service->SegmentationInfo()->Variants(), (std::vector<int32_t>{12, 7}));
}

TEST_F(ZuzoDirServiceTest, AttributesPushedBeforeTheFirstFetchWaitForItAndAreSentOnce) {
    Loaded();
    ScriptAnswer(Answer({Group("general", "h1", {{"K", 1}})}));
    Push({{"country", "FR"}});
    // Parked attributes are merged by key: the later country replaces FR by DE, and level is added
    // beside it. Nothing has been sent at this point.
    Push({{"country", "DE"}, {"level", 3}});
    EXPECT_EQ(server.ConfigRequestCount(), 0u);
    EXPECT_EQ(service->PendingAttributes().dump(), R"({"country":"DE","level":3})");

    Fetch();
    // Once a fetch has succeeded, a push is sent at once and carries just its own attributes;
    // those sent with the fetch are not repeated.
    Push({{"vip", true}});
    const auto bodies = server.ConfigRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].at("attributes").dump(), R"({"country":"DE","level":3})");
    EXPECT_EQ(bodies[1].at("attributes").dump(), R"({"vip":true})");
    EXPECT_EQ(service->PendingAttributes(), Json::object());
}

TEST_F(ZuzoDirServiceTest, AFailedFirstFetchKeepsTheParkedAttributes) {
    Loaded();
    server.ScriptConfig(ZuzoDirTestServer::Error(500, "error", "down"));
    Push({{"country", "FR"}});
    Fetch();
    // The parked set is emptied by success, not by sending. Clearing it when the request goes out
    // would lose FR here.
    EXPECT_EQ(service->PendingAttributes().dump(), R"({"country":"FR"})");
    Push({{"level", 2}});  // still parked: no fetch has succeeded
    EXPECT_EQ(server.ConfigRequestCount(), 1u);

    ScriptAnswer(Answer({Group("general", "h1", {{"K", 1}})}));
    Fetch();
    // The retry carries the attribute from before the failure together with the one pushed after
    // it, merged into one object.
    EXPECT_EQ(server.ConfigRequestBodies().back().at("attributes").dump(), R"({"country":"FR","level":2})");
    EXPECT_EQ(service->PendingAttributes(), Json::object());
}

TEST_F(ZuzoDirServiceTest, AttributesPushedDuringTheFirstFetchAreSentAfterIt) {
    Loaded();
    // The 300 ms delay holds the first fetch open long enough for the second push to arrive in the
    // middle of it. The other answer is for the request that this push causes.
    server.ScriptConfig(std::vector<ScriptedResponse>{
        ZuzoDirTestServer::Delayed(ZuzoDirTestServer::Json(Answer({Group("general", "h1", {{"K", 1}})}).dump()), 300ms),
        ZuzoDirTestServer::Json(Answer({Group("general", "h1", nullptr)}).dump())});
    Push({{"level", 1}});
    auto fetch = service->FetchConfig("user-1");
    // Waits until the server has the first request, so its body is already fixed with level 1.
    // Without this wait the next push could be merged into that body and the test would prove
    // nothing.
    ASSERT_TRUE(server.Server().WaitForRequests(1));
    auto push = service->PushAttributes("user-1", {{"level", 2}});
    Await(fetch);
    Await(push);
    const auto bodies = server.ConfigRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].at("attributes").dump(), R"({"level":1})");
    // Level 2 has the same key as the value in flight, yet it is neither lost nor cleared when the
    // fetch succeeds; it goes out in its own request.
    EXPECT_EQ(bodies[1].at("attributes").dump(), R"({"level":2})");
    EXPECT_EQ(service->PendingAttributes(), Json::object());
}

TEST_F(ZuzoDirServiceTest, FailuresAreLoggedByKindAndKeepTheConfigurationInPlace) {
    // A limit of 300 ms instead of the fixture's 2000 ms, so that the answer delayed by 1500 ms
    // below runs into the time-out.
    service = MakeService({}, 300ms);
    Listen();
    Loaded();
    ScriptAnswer(Answer({Group("general", "h1", {{"K", 1}})}));
    Fetch();
    ASSERT_EQ(Source(), ConfigSource::Remote);
    struct Case {
        const char* name;
        ScriptedResponse answer;
        LogLevel level;
        const char* message;
    } cases[] = {
        {"time-out", ZuzoDirTestServer::Delayed(ZuzoDirTestServer::Json("{}"), 1500ms), LogLevel::Warning,
         "Failed to fetch config due to network error: "},
        {"server error", ZuzoDirTestServer::Error(503, "unavailable", "later"), LogLevel::Error,
         "Failed to fetch config. "},
        {"no groups", ZuzoDirTestServer::Json(R"({"variant_ids":[]})"), LogLevel::Error,
         "Config error: InvalidDataException The ZuzoDir answer has no \"config_groups\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logger->Clear();
        server.ScriptConfig(c.answer);
        Fetch();
        const auto messages = logger->Messages(c.level);
        ASSERT_EQ(messages.size(), 1u);
        // Compares just the start of the message, since the text after it depends on the failure.
        // Searching backwards from position 0 can match nowhere but at the start.
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        // After a failure the source reads LocalCache, although K is still the value from the last
        // successful fetch. The source thus tells how the latest fetch ended, not that the values
        // changed.
        EXPECT_EQ(Source(), ConfigSource::LocalCache);
        EXPECT_EQ(Value("general", "K"), 1);
    }
    // The single event belongs to the successful fetch before the loop; three failures in a row
    // announce nothing.
    EXPECT_EQ(events, std::vector<std::string>{"ConfigUpdated"});
}

TEST_F(ZuzoDirServiceTest, AThrowingHandlerIsLoggedAndTheOthersAndTheFetchCarryOn) {
    Loaded();
    auto failing = service->SegmentationInfoUpdated().Subscribe([] { throw std::runtime_error("handler failed"); });
    // Subscribed after the failing one: it still runs.
    segmentationUpdated = service->SegmentationInfoUpdated().Subscribe([this] { events.push_back("SegmentationInfoUpdated"); });
    Json answer = Answer({Group("general", "h1", {{"K", 1}})});
    // A variant the service has not seen makes the segmentation change, which is what raises the
    // event with the throwing handler.
    answer["variant_ids"] = {"3"};
    ScriptAnswer(answer);
    Fetch();
    EXPECT_EQ(events, (std::vector<std::string>{"SegmentationInfoUpdated", "ConfigUpdated"}));
    EXPECT_EQ(Value("general", "K"), 1);
    EXPECT_EQ(Source(), ConfigSource::Remote);
    EXPECT_EQ(logger->Count(LogLevel::Error, "Error invoking SegmentationInfoUpdated event"), 1u);
}

TEST_F(ZuzoDirServiceTest, AFetchWhoseSaveFailsIsAppliedAllTheSame) {
    Loaded();
    // Fails text writes alone, with the error of a read-only file system; a null pointer lets the
    // other operations go ahead, so the fetch meets no other fault.
    files->SetFault([](const std::string& operation, const std::string& path) -> std::exception_ptr {
        if (operation == "WriteTextFileAsync") return Nuvio::Sdk::Testing::FaultyFileSystem::FileError(path, EROFS);
        return nullptr;
    });
    ScriptAnswer(Answer({Group("general", "h1", {{"K", "remote"}})}));
    Fetch();
    EXPECT_EQ(Value("general", "K"), "remote");
    // The failed save costs an error in the log, but the answer still takes effect and counts as
    // Remote.
    EXPECT_EQ(Source(), ConfigSource::Remote);
    EXPECT_EQ(events, std::vector<std::string>{"ConfigUpdated"});
    EXPECT_EQ(logger->Count(LogLevel::Error, "Cannot save liveops response to the cache"), 1u);
}

TEST_F(ZuzoDirServiceTest, GroupsAreFoundByIdAndByTypeInListOrder) {
    Loaded();
    // The two offers are listed out of alphabetical order and with another group between them, so
    // a lookup that sorted by id or stopped at the first break would fail.
    ScriptAnswer(Answer({Group("general", "h1", {{"K", 1}}), Group("offer-b", "h2", {{"P", 2}}, "offer"),
                         Group("shop", "h3", {{"S", 3}}), Group("offer-a", "h4", {{"P", 1}}, "offer")}));
    Fetch();
    EXPECT_EQ(service->GeneralConfigGroup()->Hash(), "h1");
    const auto offers = service->GetConfigGroupsByType("offer");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].Id(), "offer-b");
    EXPECT_EQ(offers[1].Id(), "offer-a");
    // An unknown type gives an empty list and an unknown id an empty result; neither throws.
    EXPECT_TRUE(service->GetConfigGroupsByType("none").empty());
    EXPECT_FALSE(service->GetConfigGroupById("missing"));
}

TEST_F(ZuzoDirServiceTest, AFetchBeforeAnyLoadPutsTheStoredConfigurationInPlaceFirst) {
    WriteFile(CacheFile(), StoredAnswer(Json::array({StoredGroup("general", "h1", {{"K", "cached"}})})));
    server.ScriptConfig(ZuzoDirTestServer::Error(500, "error", "down"));
    // No load was asked for, so the fetch has to run it first. The server then fails, which leaves
    // the cached value as the one being served.
    Fetch();
    EXPECT_EQ(Value("general", "K"), "cached");
    EXPECT_EQ(Source(), ConfigSource::LocalCache);
    // The request named the stored group, so a server may answer it without content.
    EXPECT_EQ(server.ConfigRequestBodies().at(0).at("current_config_groups").dump(), R"([{"id":"general","hash":"h1"}])");
}

TEST_F(ZuzoDirServiceTest, ALoadStartedOnTheMainThreadFinishesWhileTheMainThreadBlocks) {
    WriteFile(CacheFile(), StoredAnswer(Json::array({StoredGroup("general", "h1", {{"K", "cached"}})})));
    auto load = service->Load();
    // As the patch source does when the load started elsewhere first: block, never pump.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!load.IsCompleted() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(Value("general", "K"), "cached");
}
