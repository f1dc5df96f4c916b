#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/sdk/config/TestGuid.h"
#include "sdk/config/Json.h"
#include "sdk/config/Patching/IPatchSource.h"
#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/Patching/PropertyPath.h"

namespace Nuvio::Sdk::Testing {

// A patch source driven by the test: its patch (GUID and merge operations) can change
// at any time, reads can be held at a gate to keep an update running, and the next read
// can be made to fail. Safe to drive from the main thread while the catalogue's worker
// reads it.
class ScriptedPatchSource : public Configuration::IPatchSource {
public:
    struct Merge {
        std::string ConfigId;
        std::string Path;  // "" for the whole config object
        Configuration::Json Value;
    };

    explicit ScriptedPatchSource(int32_t priority = 10) : _priority(priority) {}

    // A new patch version: GUID {0, guid} (0 for the empty GUID) with these merges.
    void SetPatch(uint64_t guid, const std::vector<Merge>& merges) {
        std::vector<std::shared_ptr<Configuration::IPatchOperation>> operations;
        for (const auto& m : merges) {
            operations.push_back(std::make_shared<Configuration::MergePatchOperation>(
                m.ConfigId, Configuration::PropertyPath::Parse(m.Path), m.Value));
        }
        std::lock_guard lock(_mutex);
        _guid = Testing::NumberedGuid(guid);
        _operations = std::move(operations);
    }

    int32_t DefaultPatchPriority() const override { return _priority; }
    Configuration::Guid PatchGuid() const override {
        std::lock_guard lock(_mutex);
        return _guid;
    }
    void Initialize() override {
        ++InitializeCount;
        if (FailInitialize) throw std::runtime_error("patch source failed to initialise");
    }
    void Deinitialize() override { ++DeinitializeCount; }

    Configuration::Patch ReadPatchAsync() override {
        std::unique_lock lock(_mutex);
        // One snapshot, taken before the gate: the GUID always belongs to the operations
        // it is read with, and a held read delivers the patch of its start.
        Configuration::Patch patch(_guid, _operations);
        ++_readsStarted;
        _changed.notify_all();
        _changed.wait(lock, [this] { return !_held; });
        ++ReadCount;
        if (_failNextRead) {
            _failNextRead = false;
            throw std::runtime_error("patch read failed");
        }
        return patch;
    }

    // Reads wait at the gate until ReleaseReads().
    void HoldReads() {
        std::lock_guard lock(_mutex);
        _held = true;
    }
    void ReleaseReads() {
        std::lock_guard lock(_mutex);
        _held = false;
        _changed.notify_all();
    }
    // Blocks until `count` reads have started (reached the gate).
    void WaitForReadsStarted(int count) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _readsStarted >= count; });
    }
    void FailNextRead() {
        std::lock_guard lock(_mutex);
        _failNextRead = true;
    }

    std::atomic<int> InitializeCount{0};
    std::atomic<int> DeinitializeCount{0};
    std::atomic<int> ReadCount{0};
    std::atomic<bool> FailInitialize{false};

private:
    int32_t _priority;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    Configuration::Guid _guid;
    std::vector<std::shared_ptr<Configuration::IPatchOperation>> _operations;
    bool _held = false;
    bool _failNextRead = false;
    int _readsStarted = 0;
};

}  // namespace Nuvio::Sdk::Testing
