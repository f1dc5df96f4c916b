/*
 * Registers a small family of types in a runtime type registry and checks lookup by name, searches
 * by base type or attribute, and creation of instances. Registration happens inside module
 * callbacks and records the bases, flags, constructors and former names that the queries later
 * rely on, because C++ does not offer them at run time. The registry is shared by the whole
 * process, so the fixture types are registered once and the tests only read them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/foundation/Reflection/ReflectionUtility.h"

using namespace Nuvio::Sdk::Foundation;

namespace ReflectionFixture {

struct IShape {
    virtual ~IShape() = default;
    virtual std::string Describe() const = 0;
};
struct ShapeBase : IShape {
    std::string Describe() const override { return "base"; }
};
// Leaves Describe pure, so no object of it can exist. It shows up only in searches that include
// abstract types.
struct AbstractShape : IShape {};
struct Circle : ShapeBase {
    Circle() = default;
    Circle(int radius, std::string label) : radius(radius), label(std::move(label)) {}
    std::string Describe() const override { return "circle " + std::to_string(radius) + " " + label; }
    int radius = 1;
    std::string label = "plain";
};
struct OldSquare : ShapeBase {};
// Lets a test see what happens to an exception thrown by a constructor that was found and called.
struct Throwing : ShapeBase {
    Throwing() { throw std::runtime_error("constructor failed"); }
};
struct Preset : ShapeBase {  // a data asset: arguments are ignored
    std::string Describe() const override { return "preset"; }
};
template <class T>
struct IHandler {
    virtual ~IHandler() = default;
};
struct IHandlerFamily {};  // stands for the template family as a whole
struct IntHandler : IHandler<int> {};
struct DerivedIntHandler : IntHandler {};
struct Marker {
    std::string tag;
};
struct Unrelated {};

// SetUp calls this before each test, and the static flag turns the later calls into no-ops, so the
// modules are not registered repeatedly.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    ReflectionUtility::RegisterModule("Outpost.ReflectionFixture", [] {
        using R = ReflectionUtility;
        R::Register<IShape>("Fixture.IShape").Interface();
        R::Register<ShapeBase>("Fixture.ShapeBase").Implements<IShape>();
        R::Register<AbstractShape>("Fixture.AbstractShape").Abstract().Implements<IShape>();
        // The constructor named here is in addition to the default one, which works without being
        // listed. Both former names lead to this same type.
        R::Register<Circle>("Fixture.Circle")
            .BaseClass<ShapeBase>()
            .Constructor<int, std::string>()
            .FormerlyKnownAs("Fixture.Round")
            .FormerlyKnownAs("Legacy.Circle")
            .WithAttribute(Marker{"round"});
        R::Register<OldSquare>("Fixture.OldSquare").BaseClass<ShapeBase>().Obsolete();
        R::Register<Throwing>("Fixture.Throwing").BaseClass<ShapeBase>();
        R::Register<Preset>("Fixture.Preset").BaseClass<ShapeBase>().DataAsset();
        R::Register<IHandlerFamily>("Fixture.IHandler`1").GenericDefinition().Interface();
        R::Register<IHandler<int>>("Fixture.IHandler<int>").Interface().GenericOf(R::TypeOf<IHandlerFamily>());
        R::Register<IntHandler>("Fixture.IntHandler").Implements<IHandler<int>>();
        R::Register<DerivedIntHandler>("Fixture.DerivedIntHandler").BaseClass<IntHandler>();
        // The name already belongs to Circle, which keeps it; GetType checks this below.
        R::Register<Unrelated>("Fixture.Circle");  // a second type under a taken name
    });
    // Ignored modules are never read.
    ReflectionUtility::RegisterModule("System.Something", [] { ReflectionUtility::Register<Marker>("Fixture.Marker"); });
}

// Keeps only names that start with "Fixture.", so types registered elsewhere in the process do not
// disturb the expected lists, and sorts them because the order of the search results is not part
// of the check.
std::vector<std::string> Names(const std::vector<Type>& types) {
    std::vector<std::string> names;
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not scan the whole name.
    for (auto t : types)
        if (t->FullName().rfind("Fixture.", 0) == 0) names.push_back(t->FullName());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ReflectionFixture

using namespace ReflectionFixture;

class ReflectionUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterOnce(); }
};

TEST_F(ReflectionUtilityTest, GetTypeFindsRegisteredNamesThenFormerNamesElseNull) {
    Type circle = ReflectionUtility::GetType("Fixture.Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->CppType(), std::type_index(typeid(Circle)));  // the first type of a name keeps it
    // A former name returns the same descriptor as the current one, not a copy, so types can be
    // compared by pointer.
    EXPECT_EQ(ReflectionUtility::GetType("Fixture.Round"), circle);
    EXPECT_EQ(ReflectionUtility::GetType("Legacy.Circle"), circle);
    EXPECT_EQ(ReflectionUtility::GetType("Fixture.Nothing"), nullptr);
    EXPECT_EQ(ReflectionUtility::GetType("Fixture.Marker"), nullptr);  // its module was ignored
    EXPECT_EQ(ReflectionUtility::GetType(""), nullptr);
}

TEST_F(ReflectionUtilityTest, ImplementingTypesFollowTheFilters) {
    // The expected lists follow from the registered links. Circle, for example, counts as an
    // IShape through ShapeBase although it never names the interface itself.
    Type shape = ReflectionUtility::TypeOf<IShape>();
    using F = TypeFilters;
    struct Case {
        TypeFilters filter;
        std::vector<std::string> expected;
    } cases[] = {
        {F::None,
         {"Fixture.Circle", "Fixture.OldSquare", "Fixture.Preset", "Fixture.ShapeBase", "Fixture.Throwing"}},
        {F::ExcludeObsolete, {"Fixture.Circle", "Fixture.Preset", "Fixture.ShapeBase", "Fixture.Throwing"}},
        {F::IncludeAbstract,
         {"Fixture.AbstractShape", "Fixture.Circle", "Fixture.OldSquare", "Fixture.Preset", "Fixture.ShapeBase",
          "Fixture.Throwing"}},
        // interfaces count as abstract: IncludeInterfaces alone adds none
        {F::IncludeInterfaces,
         {"Fixture.Circle", "Fixture.OldSquare", "Fixture.Preset", "Fixture.ShapeBase", "Fixture.Throwing"}},
        {F::IncludeAbstract | F::IncludeInterfaces,
         {"Fixture.AbstractShape", "Fixture.Circle", "Fixture.IShape", "Fixture.OldSquare", "Fixture.Preset",
          "Fixture.ShapeBase", "Fixture.Throwing"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(ReflectionUtility::GetImplementingTypes(shape, c.filter)), c.expected)
            << static_cast<int>(c.filter);
    // A null base type gives an empty list instead of an error.
    EXPECT_TRUE(ReflectionUtility::GetImplementingTypes(nullptr).empty());
}

TEST_F(ReflectionUtilityTest, TemplateFamilyMatchesTypesMadeFromItThroughBases) {
    Type family = ReflectionUtility::GetType("Fixture.IHandler`1");
    // IntHandler reaches the family through IHandler<int>, and DerivedIntHandler through
    // IntHandler. The interface IHandler<int> itself is left out because the default filter does
    // not admit interfaces.
    EXPECT_EQ(Names(ReflectionUtility::GetImplementingTypes(family)),
              (std::vector<std::string>{"Fixture.DerivedIntHandler", "Fixture.IntHandler"}));
    // The first two flags would admit IHandler<int>, but ExcludeGeneric removes it again. The
    // handlers stay, since they are ordinary classes that merely implement a generic interface.
    EXPECT_EQ(Names(ReflectionUtility::GetImplementingTypes(family, TypeFilters::IncludeAbstract |
                                                                        TypeFilters::IncludeInterfaces |
                                                                        TypeFilters::ExcludeGeneric)),
              (std::vector<std::string>{"Fixture.DerivedIntHandler", "Fixture.IntHandler"}));
    // Without ExcludeGeneric the instantiation appears, but the family does not list itself,
    // whereas IShape did appear in its own search.
    EXPECT_EQ(Names(ReflectionUtility::GetImplementingTypes(
                  family, TypeFilters::IncludeAbstract | TypeFilters::IncludeInterfaces)),
              (std::vector<std::string>{"Fixture.DerivedIntHandler", "Fixture.IHandler<int>", "Fixture.IntHandler"}));
}

TEST_F(ReflectionUtilityTest, TypesWithAttributeUseTheSameFilters) {
    EXPECT_EQ(Names(ReflectionUtility::GetTypesWithAttribute<Marker>()), std::vector<std::string>{"Fixture.Circle"});
    // GetAttribute returns a pointer to the stored attribute, so it is checked for null before tag
    // is read.
    const Marker* marker = ReflectionUtility::GetType("Fixture.Circle")->GetAttribute<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->tag, "round");
}

TEST_F(ReflectionUtilityTest, CreateInstanceMatchesConstructorsAndCastsToBases) {
    Type circle = ReflectionUtility::GetType("Fixture.Circle");
    // With no arguments the default constructor runs, so the text shows the member defaults:
    // radius 1 and label "plain".
    auto plain = ReflectionUtility::CreateInstanceAs<IShape>(circle);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Describe(), "circle 1 plain");
    // std::any("big") holds a const char*, not a std::string. The match with the (int,
    // std::string) constructor therefore has to accept and convert it.
    auto made = ReflectionUtility::CreateInstanceAs<IShape>(circle, {std::any(7), std::any("big")});
    EXPECT_EQ(made->Describe(), "circle 7 big");

    EXPECT_EQ(ReflectionUtility::CreateInstance(nullptr), nullptr);
    // A single string fits neither the empty parameter list nor (int, std::string), so no
    // constructor is found.
    EXPECT_THROW(ReflectionUtility::CreateInstance(circle, {std::any(std::string("x"))}), MissingConstructorException);
    EXPECT_THROW(ReflectionUtility::CreateInstance(ReflectionUtility::GetType("Fixture.AbstractShape")),
                 MissingConstructorException);
    // The constructor was found and ran, so its own exception reaches the caller.
    EXPECT_THROW(ReflectionUtility::CreateInstance(ReflectionUtility::GetType("Fixture.Throwing")), std::runtime_error);
    // a data asset ignores the arguments
    auto preset = ReflectionUtility::CreateInstanceAs<IShape>(ReflectionUtility::GetType("Fixture.Preset"),
                                                              {std::any(1), std::any(2.0)});
    EXPECT_EQ(preset->Describe(), "preset");
    // Circle can be built without arguments, so the failure here comes from the cast to a type
    // that is not among its bases.
    EXPECT_THROW(ReflectionUtility::CreateInstanceAs<Unrelated>(circle), std::bad_cast);
}
