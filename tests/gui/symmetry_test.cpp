// Designing with symmetry: under a lock a flip turns a pattern's whole orbit as one undo step,
// choosing a lock offers to make the rule symmetric, the random rule and a mutation keep it
// symmetric, and the editor outlines the orbit of the pattern under the pointer.

#include <set>

#include "commands.h"
#include "number_dialog.h"
#include "symmetry.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

class SymmetryTest : public WindowTest {
 protected:
  void TearDown() override {
    Application->OnMessageDlg = nullptr;
    Application->OnDialogShown = nullptr;
    WindowTest::TearDown();
  }

  // Chooses the lock from the menu, answering its question with `answer` if it asks one.
  void Lock(Symmetry symmetry, TModalResult answer = TModalResult::No) {
    asked = 0;
    Application->OnMessageDlg = [this, answer](const std::string&, TMsgDlgType, TMsgDlgButtons) {
      ++asked;
      return answer;
    };
    const TCommandId id = symmetry == Symmetry::None ? TCommandId::SymmetryNone
                          : symmetry == Symmetry::Rotations
                              ? TCommandId::SymmetryRotations
                              : TCommandId::SymmetryRotationsAndReflections;
    ASSERT_TRUE(form->Actions().Execute(id));
    EXPECT_EQ(form->CurrentSymmetry(), symmetry);
  }

  std::set<int> Live() const {
    std::set<int> live;
    for (int p = 0; p < RuleTable::kPatterns; ++p) {
      if (form->Rule().Patterns()[static_cast<std::size_t>(p)]) live.insert(p);
    }
    return live;
  }

  static std::set<int> OrbitOf(int pattern, Symmetry symmetry) {
    const auto members = OrbitPatterns(tessivo::OrbitOf(pattern, symmetry), symmetry);
    return {members.begin(), members.end()};
  }

  int asked = 0;
};

TEST_F(SymmetryTest, AFlipUnderALockTurnsExactlyItsOrbitAsOneStep) {
  for (const Symmetry symmetry : {Symmetry::Rotations, Symmetry::RotationsAndReflections}) {
    SCOPED_TRACE(static_cast<int>(symmetry));
    Lock(Symmetry::None);
    ClickPatterns({});
    Lock(symmetry);
    // Pattern 1: only the upper-right neighbour lives; its orbit is the corners (or with the
    // reflections too, the same four).
    ClickPatterns({1});
    EXPECT_EQ(Live(), OrbitOf(1, symmetry));
    EXPECT_TRUE(IsSymmetric(form->Rule().Patterns(), symmetry));
    // Pattern 3 (upper right and above): 4 rotations, 8 with reflections.
    ClickPatterns({3});
    std::set<int> expected = OrbitOf(1, symmetry);
    expected.merge(OrbitOf(3, symmetry));
    EXPECT_EQ(Live(), expected);
    EXPECT_EQ(OrbitOf(3, symmetry).size(), symmetry == Symmetry::Rotations ? 4u : 8u);
    driver->PressKey(KeyOfLetter('z'), ssCtrl);
    EXPECT_EQ(Live(), OrbitOf(1, symmetry));
    driver->PressKey(KeyOfLetter('z'), ssCtrl);
    EXPECT_TRUE(Live().empty());
    EXPECT_TRUE(EditorShowsRule());
  }
}

TEST_F(SymmetryTest, ALockOnAnUnsymmetricRuleOffersToMakeItSymmetric) {
  // Patterns 1, 4 and 64 are three of the four corners under rotations: the majority lives.
  ClickPatterns({1, 4, 64, 3});
  const std::set<int> drawn = Live();
  Lock(Symmetry::Rotations, TModalResult::No);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Live(), drawn) << "declined: the rule stays";
  Lock(Symmetry::None);
  EXPECT_EQ(asked, 0) << "no lock, no question";
  Lock(Symmetry::Rotations, TModalResult::Yes);
  EXPECT_EQ(asked, 1);
  std::set<int> expected = OrbitOf(1, Symmetry::Rotations);  // 3 of 4 live: all live
  // Pattern 3 alone of its orbit of 4: dead.
  EXPECT_EQ(Live(), expected);
  driver->PressKey(KeyOfLetter('z'), ssCtrl);
  EXPECT_EQ(Live(), drawn) << "made symmetric in one undo step";
  // A symmetric rule is not asked about.
  Lock(Symmetry::None);
  ClickPatterns({1, 4, 64});
  Lock(Symmetry::None);
  driver->PressKey(KeyOfLetter('z'), ssCtrl);
  driver->PressKey(KeyOfLetter('z'), ssCtrl);
  driver->PressKey(KeyOfLetter('z'), ssCtrl);
  Lock(Symmetry::RotationsAndReflections);
  EXPECT_EQ(asked, 1) << "the drawn rule is not symmetric";
}

TEST_F(SymmetryTest, TheRandomRuleAndAMutationKeepALockedRuleSymmetric) {
  Lock(Symmetry::RotationsAndReflections);
  for (int round = 0; round < 5; ++round) {
    RandomRule("60");
    ASSERT_TRUE(IsSymmetric(form->Rule().Patterns(), Symmetry::RotationsAndReflections));
  }
  EXPECT_FALSE(Live().empty());
  int dialogs = 0;
  Application->OnDialogShown = [&](TForm& dialog) {
    ++dialogs;
    auto& asking = dynamic_cast<TNumberDialog&>(dialog);
    driver->Type(*asking.Edit1, "3");
    driver->Click(*asking.OkButton);
  };
  for (int mutation = 0; mutation < 4; ++mutation) {
    const RuleStates before = form->Rule().Patterns();
    driver->PressKey(KeyOfLetter('m'), ssCtrl);
    const RuleStates after = form->Rule().Patterns();
    ASSERT_TRUE(IsSymmetric(after, Symmetry::RotationsAndReflections));
    std::set<int> flippedOrbits;
    for (int p = 0; p < RuleTable::kPatterns; ++p) {
      if (before[static_cast<std::size_t>(p)] != after[static_cast<std::size_t>(p)]) {
        flippedOrbits.insert(tessivo::OrbitOf(p, Symmetry::RotationsAndReflections));
      }
    }
    EXPECT_EQ(flippedOrbits.size(), 3u);
    driver->PressKey(KeyOfLetter('z'), ssCtrl);
    EXPECT_EQ(form->Rule().Patterns(), before) << "one undo step";
    driver->PressKey(KeyOfLetter('y'), ssCtrl);
  }
  EXPECT_EQ(dialogs, 1) << "the size is asked once, then remembered";
}

TEST_F(SymmetryTest, TheOrbitUnderThePointerIsOutlinedAndNamed) {
  MoveOverEditor(5 * 3 + 2, 2);  // pattern 3
  EXPECT_TRUE(form->Image2->Outlines().empty()) << "no lock, no orbit";
  Lock(Symmetry::RotationsAndReflections);
  MoveOverEditor(5 * 3 + 2, 2);
  std::set<std::pair<int, int>> outlined;
  for (const TRect& outline : form->Image2->Outlines()) {
    outlined.insert({(outline.Left + 1) / 5, (outline.Top + 1) / 5});
  }
  std::set<std::pair<int, int>> expected;
  for (const int p : OrbitOf(3, Symmetry::RotationsAndReflections))
    expected.insert({p % 32, p / 32});
  EXPECT_EQ(outlined, expected);
  EXPECT_NE(form->Image2->Hint().find("órbita de 8 padrões"), std::string::npos)
      << form->Image2->Hint();
  EXPECT_NE(form->Image2->AccessibleTable().Describe(3).Description.find("órbita de 8 padrões"),
            std::string::npos);
}

}  // namespace
}  // namespace tessivo::testing
