/*
 * Covers the typed value of a label, the merging of labels given at record time with those given
 * at creation, and the process-wide default recorder factory. A label holds at most one value, and
 * asking for another type yields an empty optional. The factory test changes shared state, so it
 * saves the default first and puts it back at the end.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/foundation/Metrics/MetricServiceRecorder.h"

using namespace Nuvio::Sdk::Metrics;

TEST(MetricLabel, AStringLiteralIsAStringValueNotABool) {
    // C++ prefers the built-in pointer-to-bool conversion over the user-defined one to
    // std::string, so without care in the constructors a literal would become true.
    MetricLabel label("cache_name", "remote");
    EXPECT_EQ(label.StringValue(), std::optional<std::string>("remote"));
    EXPECT_FALSE(label.BoolValue().has_value());

    MetricLabel flag("ok", true);
    EXPECT_EQ(flag.BoolValue(), std::optional<bool>(true));
    EXPECT_FALSE(flag.StringValue().has_value());

    MetricLabel bare("name");
    EXPECT_FALSE(bare.StringValue() || bare.IntValue() || bare.DoubleValue() || bare.FloatValue() ||
                 bare.BoolValue() || bare.LongValue());
}

TEST(MetricLabel, AnInterfaceImplementationNeedsOnlyAName) {
    // Only Name is overridden, so the value getters must have base implementations that return
    // empty.
    struct OnlyName : IMetricLabel {
        std::string name = "n";
        const std::string& Name() const override { return name; }
    } label;
    EXPECT_FALSE(label.StringValue().has_value());
    EXPECT_FALSE(label.LongValue().has_value());
}

TEST(MetricServiceRecorder, CallLabelsComeFirstAndOverrideCreationLabelsOfTheSameName) {
    MetricLabels creation{MetricLabel::Make("cache_name", "a"), MetricLabel::Make("host", "h")};
    MetricLabels call{MetricLabel::Make("cache_name", "b"), MetricLabel::Make("cache_name", "c")};
    // Of the two call labels the first, "b", is kept and "c" is dropped. Creation's "a" loses to
    // the same name, and "host" follows, which leaves two labels.
    auto merged = MetricServiceRecorder::MergeLabels(call, creation);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0]->Name(), "cache_name");
    EXPECT_EQ(merged[0]->StringValue(), std::optional<std::string>("b"));
    EXPECT_EQ(merged[1]->Name(), "host");
    // names compare exactly
    auto cased = MetricServiceRecorder::MergeLabels({MetricLabel::Make("Host", "x")}, creation);
    // "Host" does not replace "host", so one call label plus two creation labels gives three.
    EXPECT_EQ(cased.size(), 3u);
    // without call labels the creation labels are used as they are
    EXPECT_EQ(MetricServiceRecorder::MergeLabels({}, creation), creation);
}

TEST(IMetricRecorderFactory, DefaultIsNeverNullAndSettingNullInstallsANoOpFactory) {
    auto before = IMetricRecorderFactory::Default();
    ASSERT_NE(before, nullptr);
    IMetricRecorderFactory::SetDefault(nullptr);
    auto factory = IMetricRecorderFactory::Default();
    ASSERT_NE(factory, nullptr);
    auto counter = factory->CreateCounter("c", "b");
    auto gauge = factory->CreateGauge("g", MetricLabels{});
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter, gauge);  // the one no-op recorder
    counter->Record(1.0);
    gauge->Record(2.0, {MetricLabel::Make("a", "b")});
    IMetricRecorderFactory::SetDefault(before);
}
