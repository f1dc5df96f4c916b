/*
 * Fixes the outward forms of the package store records: their default values, the text from
 * ToString, and the JSON that engine::JsonUtility reads and writes. The two forms are independent,
 * since the text leaves out some fields and renames others, while the JSON carries the fields
 * under their own names. The tests build records by hand or parse literal JSON, so no service is
 * contacted. The last test joins both directions by writing a store out and reading it back.
 */
#include <gtest/gtest.h>

#include "engine/DataAssetRegistry.h"
#include "engine/Debug.h"
#include "engine/FieldJson.h"
#include "engine/IsoDateTime.h"
#include "engine/JsonUtility.h"
#include "framework/CustomPackages/PackageStore/CorlenStoreData.h"
#include "framework/CustomPackages/PackageStore/GitHubFile.h"
#include "framework/CustomPackages/PackageStore/Releases.h"
#include "framework/CustomPackages/PackageStore/UploadFile.h"
#include "framework/CustomPackages/PackageStore/UploadResponse.h"
#include "framework/CustomPackages/PackageStore/User.h"

using namespace CustomPackages;

TEST(PackageStore, NewPackageIsFetchingItsDescriptionAndOtherwiseEmpty) {
    Package p;
    EXPECT_TRUE(p.fetchingDesc);
    EXPECT_EQ(p.size, 0);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.showIndex, 0);
    EXPECT_FALSE(p.isInstalled);
    EXPECT_FALSE(p.dependencies.has_value());
    EXPECT_FALSE(p.tags.has_value());
    // Joined strings are empty only if each one is, so a single comparison covers all these
    // fields.
    EXPECT_EQ(p.name + p.author + p.displayName + p.description + p.version + p.engineVersion + p.category +
                  p.subCategory + p.packageLocalSha + p.packageServerSha + p.iconLocalSha + p.iconServerSha +
                  p.documentationLink,
              "");
    // With no list set, nothing follows the "dependencies" label; a list that is set but empty
    // would print "[]".
    EXPECT_EQ(p.ToString(),
              "name : , author : , displayName : , description : , version : , engineVersion : , category : , "
              "subCategory : , size : 0, isInstalled : False, localSha : , serveurSha : , fetchingDesc : True, "
              "dependencies : ");
}

TEST(PackageStore, ListContainerText) {
    // An empty item still takes its place and its separator, hence "[, x]" for an empty string
    // followed by "x".
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "[]"}, {{"a"}, "[a]"}, {{"a", "b"}, "[a, b]"}, {{"", "x"}, "[, x]"}};
    for (const auto& [items, text] : cases) EXPECT_EQ(ListContainer{items}.ToString(), text);
}

TEST(PackageStore, PackageTextShowsFourteenPairsInOrder) {
    Package p;
    p.name = "Tween";
    p.author = "Team";
    p.displayName = "Tweening";
    p.description = "Moves things";
    p.version = "1.2.0";
    p.engineVersion = "3.1";
    p.category = "Animation";
    p.subCategory = "Motion";
    p.size = 2048;
    p.isInstalled = true;
    p.packageLocalSha = "abc";
    p.packageServerSha = "def";
    // The value "hidden" marks the fields that ToString leaves out: the icon hash, the tags and
    // the documentation link. If one were added to the text, the comparison below would fail.
    p.iconLocalSha = "hidden";
    p.fetchingDesc = false;
    p.dependencies = ListContainer{{"Core", "Maths"}};
    p.tags = ListContainer{{"hidden"}};
    p.documentationLink = "hidden";
    // The labels are compared letter for letter and are not always the field names:
    // packageLocalSha appears as localSha and packageServerSha as serveurSha.
    EXPECT_EQ(p.ToString(),
              "name : Tween, author : Team, displayName : Tweening, description : Moves things, version : 1.2.0, "
              "engineVersion : 3.1, category : Animation, subCategory : Motion, size : 2048, isInstalled : True, "
              "localSha : abc, serveurSha : def, fetchingDesc : False, dependencies : [Core, Maths]");
}

TEST(PackageStore, UploadAndFileTexts) {
    EXPECT_EQ((UploadFile{"add icon", "aGk="}).ToString(), "message : add icon, content : aGk=");
    GitHubFile f;
    f.name = "a.txt";
    f.path = "dir/a.txt";
    f.sha = "s1";
    f.size = 12;
    f.url = "u";
    f.html_url = "h";
    f.git_url = "g";
    f.download_url = "d";
    f.type = "file";
    f.content = "Y29udGVudA==";
    f.encoding = "base64";
    // Set so that its absence below means something: the text shows the other eleven fields and
    // leaves the links out.
    f._links = Links{"self", "git", "html"};
    EXPECT_EQ(f.ToString(),
              "name : a.txt, path : dir/a.txt, sha : s1, size : 12, url : u, html_url : h, git_url : g, "
              "download_url : d, type : file, content : Y29udGVudA==, encoding : base64");
}

TEST(PackageStore, PackageAssetIsTheFirstNameHoldingTheExtensionWord) {
    auto asset = [](const char* name) {
        Asset a;
        a.name = name;
        return a;
    };
    Release release;
    EXPECT_EQ(release.GetPackageAsset(), nullptr);
    // The match is case-sensitive, so the upper-case name at index 1 is passed over. Indexes 2 and
    // 3 both match and the first one wins.
    release.assets = {asset("readme.md"), asset("Tools.ENGINEPACKAGE"), asset("Tools.enginepackage"),
                      asset("Extra.enginepackage")};
    ASSERT_NE(release.GetPackageAsset(), nullptr);
    // The result points into the release's own vector, not to a copy, so it must not be used once
    // the assets are replaced, as happens on the next line.
    EXPECT_EQ(release.GetPackageAsset(), &release.assets[2]);
    release.assets = {asset("notes.txt"), asset("source.zip")};
    EXPECT_EQ(release.GetPackageAsset(), nullptr);
}

TEST(PackageStore, ServiceAnswerParsesWithNestedRecordsDatesAndUntypedFields) {
    // Besides the ordinary fields, the text holds a key the author record does not know, "extra",
    // and nulls for an untyped field and for a date.
    const char* text = R"({"releases": [{
        "url": "https://host/r/1", "id": 7, "tag_name": "v1", "name": "First", "draft": false, "prerelease": true,
        "author": {"login": "dev", "id": 3, "type": "User", "site_admin": false, "extra": 1},
        "created_at": "2023-02-03T04:05:06Z", "published_at": "2023-02-04T00:00:00Z",
        "assets": [{"url": "https://host/a/1", "id": 11, "name": "Pkg.enginepackage", "label": null,
                    "uploader": {"login": "bot"}, "content_type": "application/octet-stream", "state": "uploaded",
                    "size": 1024, "download_count": 5, "created_at": "2023-02-03T05:00:00Z", "updated_at": null,
                    "browser_download_url": "https://host/dl/1"}],
        "body": "notes"}]})";
    engine::LogCapture capture;
    auto releases = engine::JsonUtility::FromJson<Releases>(text);
    // Neither the unknown key nor the nulls are reported.
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(releases.releases.size(), 1u);
    const auto& r = releases.releases[0];
    EXPECT_EQ(r.id, 7);
    EXPECT_TRUE(r.prerelease);
    ASSERT_TRUE(r.author.has_value());
    EXPECT_EQ(r.author->login, "dev");
    EXPECT_EQ(r.author->id, 3);
    // Formatting the parsed date again gives the original text, which checks every part of it down
    // to the second.
    EXPECT_EQ(engine::FormatIsoDateTime(r.created_at), "2023-02-03T04:05:06Z");
    ASSERT_EQ(r.assets.size(), 1u);
    // An untyped field keeps the JSON null itself instead of turning it into an empty string.
    EXPECT_TRUE(r.assets[0].label.is_null());
    EXPECT_EQ(engine::FormatIsoDateTime(r.assets[0].created_at), "2023-02-03T05:00:00Z");
    EXPECT_EQ(r.assets[0].updated_at, std::chrono::sys_seconds{});  // null: no date
    EXPECT_EQ(r.assets[0].uploader->login, "bot");
    EXPECT_EQ(r.assets[0].download_count, 5);
    EXPECT_EQ(r.GetPackageAsset(), &r.assets[0]);

    auto user = engine::JsonUtility::FromJson<User>(
        R"({"login": "dev", "hireable": true, "bio": "hi", "plan": {"name": "pro", "space": 10}, "collaborators": 2})");
    // These two fields accept any JSON value, a boolean here and a string on the next line, so
    // they are compared as engine::Json.
    EXPECT_EQ(user.hireable, engine::Json(true));
    EXPECT_EQ(user.bio, engine::Json("hi"));
    ASSERT_TRUE(user.plan.has_value());
    EXPECT_EQ(user.plan->space, 10);
    EXPECT_EQ(user.collaborators, 2);
}

TEST(PackageStore, RecordsWriteTheirFieldsInDeclaredOrderUnderTheirOwnNames) {
    // Writes a record and parses the result to list its keys. This shows the written order only
    // because engine::Json keeps insertion order; sorted keys would put "author" ahead of
    // "fetchingDesc" in the first check.
    auto keys = [](const auto& record) {
        std::vector<std::string> out;
        const auto j = engine::Json::parse(engine::JsonUtility::ToJson(record));
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
        return out;
    };
    // The default package has no dependencies or tags, yet both keys are expected: an unset
    // optional field is still written.
    EXPECT_EQ(keys(Package{}),
              (std::vector<std::string>{"fetchingDesc", "name", "author", "displayName", "description", "version",
                                        "engineVersion", "category", "subCategory", "size", "isInstalled",
                                        "packageLocalSha", "packageServerSha", "iconLocalSha", "iconServerSha",
                                        "dependencies", "tags", "index", "showIndex", "documentationLink"}));
    EXPECT_EQ(keys(GitHubFile{}),
              (std::vector<std::string>{"name", "path", "sha", "size", "url", "html_url", "git_url", "download_url",
                                        "type", "content", "encoding", "_links"}));
    const CorlenStoreData emptyStore;
    EXPECT_EQ(keys(emptyStore),
              (std::vector<std::string>{"devMode", "isInitialized", "downloadedPackageInfo", "packages"}));
    auto user = keys(User{});
    // The first 17 keys, indexes 0 to 16, end with "site_admin" and are as many as Author writes.
    // The remaining 20 run from "name" to "plan", so a field added to either record shifts these
    // numbers.
    ASSERT_EQ(user.size(), 37u);
    EXPECT_EQ(user[16], "site_admin");
    EXPECT_EQ(user[17], "name");
    EXPECT_EQ(user.back(), "plan");
    EXPECT_EQ(keys(Author{}).size(), 17u);

    // A store written out reads back the same.
    CorlenStoreData store;
    store.devMode = true;
    Package p;
    p.name = "Tween";
    p.dependencies = ListContainer{{"Core"}};
    store.packages = {p};
    // The same package goes into the optional field and into the list, so both ways of nesting a
    // record are written and read back.
    store.downloadedPackageInfo = p;
    CorlenStoreData back;
    engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(store), back);
    EXPECT_TRUE(back.devMode);
    ASSERT_EQ(back.packages.size(), 1u);
    // Comparing texts covers the fourteen values ToString shows, including the dependencies, but
    // not the tags or the icon hashes.
    EXPECT_EQ(back.packages[0].ToString(), p.ToString());
    ASSERT_TRUE(back.downloadedPackageInfo.has_value());
    EXPECT_EQ(back.downloadedPackageInfo->name, "Tween");
    // The catalogue is a data asset content can name.
    EXPECT_EQ(engine::DataAssetRegistry::NameOf(back), "CorlenStoreData");
}
