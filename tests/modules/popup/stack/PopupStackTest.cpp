/*
 * Drives the popup stack directly, without the start-up sequence: popups are made through the
 * manager, then closed by call, exit button or back key, and the tests check what is left, what is
 * visible and whether the dark background shows. The track and rewind flag given at creation
 * decide whether a popup is hidden by the next one and whether it comes back. The later tests
 * cover layout and server pictures. Frames are stepped before most checks so that destruction,
 * scaling and layout can take effect.
 */
#include "tests/modules/popup/ServerPopupFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace serverpopuptest {
namespace {

using Popup::EType;
using Popup::PopupBase;
using Popup::PopupManager;

class PopupStackTest : public ServerPopupTest {
 protected:
  // Creates a popup without a callback. Track -1 means no track, so such popups neither hide nor
  // close one another.
  PopupBase* make(int track, bool canRewind = false, EType type = EType::Affiliate) {
    return popups().CreatePopup(type, nullptr, track, canRewind);
  }
  // Treats null as not shown. It looks at the popup's own active flag, so a covered popup counts
  // as hidden while it is still on the stack.
  bool shown(PopupBase* p) const { return p && p->object().activeSelf(); }
  // The null check covers the time before a background exists.
  bool darkShown() { return popups().DarkBg() && popups().DarkBg()->activeSelf(); }
  static plat::UIRect* rectOf(const plat::Component* c) { return c->object().get<plat::UIRect>(); }
};

TEST_F(PopupStackTest, OneTrackCoversAndClosesTogetherOtherwiseEachStays) {
  // Track and rewind are the inputs for the first popup, and the last two fields say what becomes
  // of it while covered and after the second one closes.
  struct Case {
    const char* name;
    int track;
    bool rewind;
    bool firstShownUnder;     // while the second is open
    bool firstLeftAfterClose; // after DestroyPopup()
  };
  // On track 0 the first popup is hidden and goes away with the second. Without a track it stays
  // visible throughout. With rewind it is hidden but returns when the second closes.
  const Case cases[] = {
      {"track 0", 0, false, false, false},
      {"no track", -1, false, true, true},
      {"track 0, rewind", 0, true, false, true},
  };
  int destroyedFirst = 0, destroyedSecond = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (popups().ActiveCount() > 0) popups().DestroyPopup();
    h.stepFrames(1);
    // Reset after the clean-up, not before: the "no track" case leaves its first popup open, and
    // closing that one in the loop above could add to the counts.
    destroyedFirst = destroyedSecond = 0;
    PopupBase* first = make(c.track, c.rewind);
    ASSERT_NE(first, nullptr);
    first->onDestroyed = [&] { ++destroyedFirst; };
    const plat::Ref<PopupBase> firstRef(first);
    EXPECT_TRUE(darkShown());
    // Made without rewind in all three cases, so it is the flag of the covered popup that decides
    // whether it comes back.
    PopupBase* second = make(c.track);
    second->onDestroyed = [&] { ++destroyedSecond; };
    // The plain pointer is no longer usable after DestroyPopup(), so the check that the popup is
    // gone goes through this reference.
    const plat::Ref<PopupBase> secondRef(second);
    EXPECT_EQ(popups().ActiveCount(), 2);
    EXPECT_EQ(shown(first), c.firstShownUnder);
    EXPECT_TRUE(shown(second));

    popups().DestroyPopup();
    h.stepFrames(1);
    EXPECT_FALSE(secondRef) << "the top popup is destroyed";
    EXPECT_EQ(destroyedSecond, 1);
    EXPECT_EQ(destroyedFirst, 0) << "popups closed with the top one do not run their own action";
    EXPECT_EQ(static_cast<bool>(firstRef), c.firstLeftAfterClose);
    EXPECT_EQ(popups().ActiveCount(), c.firstLeftAfterClose ? 1 : 0);
    if (c.firstLeftAfterClose) {
      EXPECT_TRUE(shown(firstRef.get()));
    }
    EXPECT_EQ(darkShown(), c.firstLeftAfterClose) << "dark background exactly while a popup is open";
  }
  popups().DestroyPopup();
  h.stepFrames(1);
  EXPECT_EQ(popups().ActiveCount(), 0);
  EXPECT_FALSE(darkShown());
  popups().DestroyPopup();  // an empty stack: nothing happens
  EXPECT_EQ(popups().ActiveCount(), 0);
}

TEST_F(PopupStackTest, UnknownKindsMakeNothingAndOnlyWarn) {
  // Stays open as a witness: a track-0 creation that hid others before checking its kind would
  // hide this one.
  PopupBase* open = make(-1);
  const std::size_t objectsBefore = popups().PopupRoot()->childCount();
  // Neither value names a kind of popup that can be built, so both take the refusal path and log
  // one warning each.
  for (EType t : {EType::None, EType::Length}) {
    EXPECT_EQ(popups().CreatePopup(t, [](PopupBase*) { ADD_FAILURE() << "no callback for no popup"; }, 0, false),
              nullptr);
  }
  EXPECT_EQ(h.log().count(PopupManager::INVALID_TYPE_LOG), 2u);
  EXPECT_EQ(popups().ActiveCount(), 1);
  EXPECT_EQ(popups().PopupRoot()->childCount(), objectsBefore);
  EXPECT_TRUE(shown(open)) << "a failed track-0 popup hides nothing";
}

TEST_F(PopupStackTest, PopupsScaleInFromNothingAndTheCallbackSeesThePopupOnTheStack) {
  int seen = 0;
  // The callback runs inside CreatePopup, before it returns, and the popup is already on top of
  // the stack by then. The count is checked at once, with no frame stepped.
  PopupBase* p = popups().CreatePopup(
      EType::Advertisement,
      [&](PopupBase* made) {
        ++seen;
        EXPECT_EQ(popups().Top(), made);
      },
      0, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(seen, 1);
  EXPECT_NE(dynamic_cast<Popup::Advertisement*>(p), nullptr);
  EXPECT_EQ(p->object().parent(), popups().PopupRoot());
  EXPECT_EQ(p->object().localScale().x, 0.0f);
  h.stepFrames(4);  // 0.13 s: out-back is past half way
  const float mid = p->object().localScale().x;
  // Only a lower bound, because out-back easing can overshoot 1 before it settles.
  EXPECT_GT(mid, 0.3f);
  h.stepFrames(5);  // past 0.25 s
  EXPECT_FLOAT_EQ(p->object().localScale().x, 1.0f);
}

TEST_F(PopupStackTest, ConfirmButtonStretchesWithItsCaptionAndSitsIntoThePicture) {
  auto* ad = dynamic_cast<Popup::Advertisement*>(make(-1, false, EType::Advertisement));
  ASSERT_NE(ad, nullptr);
  h.stepFrames(1);
  // The sizes are set by hand, so the expected layout does not depend on font metrics or a loaded
  // picture.
  rectOf(ad->confirmText.get())->setSizeWithCurrentAnchors({200, 80});
  rectOf(ad->advertisementImage.get())->setSizeWithCurrentAnchors({640, 400});
  const float h0 = rectOf(ad->confirmButton.get())->size().y;
  h.stepFrames(1);  // the layout runs every frame
  plat::UIRect* b = rectOf(ad->confirmButton.get());
  // A caption 200 wide gives a button 360 wide, so 160 is added around the text; the height stays
  // as it was.
  EXPECT_FLOAT_EQ(b->size().x, 360.0f);
  EXPECT_FLOAT_EQ(b->size().y, h0);
  // Half the picture's height of 400 is 200, and the 20 taken off lets the button's top edge reach
  // 20 units into the picture. Half the button's own height then leads down to its centre.
  EXPECT_FLOAT_EQ(b->anchoredPosition().y, -(h0 * 0.5f + 200.0f - 20.0f));

  ad->isUpdateRefresh = false;
  // If the layout still ran, this wider caption would stretch the button beyond 360.
  rectOf(ad->confirmText.get())->setSizeWithCurrentAnchors({300, 80});
  h.stepFrames(1);
  EXPECT_FLOAT_EQ(b->size().x, 360.0f) << "without refresh the layout stays";
}

TEST_F(PopupStackTest, OneCallCreationFillsEachKindAndUnsupportedOperationsOnlyWarn) {
  // Four bytes per pixel. The 16:9 shape differs from the 8:5 frame, so the fit below is limited
  // by one side only.
  auto picture = std::make_shared<plat::Picture>(320, 180, std::vector<std::uint8_t>(320 * 180 * 4, 255));
  std::vector<PopupBase*> tapped;
  auto onTap = [&](PopupBase* p) { tapped.push_back(p); };

  PopupBase* ad = popups().Extension().CreateAdvertisementOrNull(picture, "Sibling One", "Go to Store", onTap, -1, false);
  auto* a = dynamic_cast<Popup::Advertisement*>(ad);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->titleText->getText(), "Sibling One");
  EXPECT_EQ(a->confirmText->getText(), "Go to Store");
  EXPECT_EQ(a->advertisementImage->picture.get(), picture.get());
  // The smaller factor wins: 800 / 320 = 2.5 against 500 / 180 = 2.78, so the result is 800 x 450.
  EXPECT_EQ(rectOf(a->advertisementImage.get())->size(), (plat::Vec2{800, 450})) << "fitted into the 800 x 500 frame";

  // The title can be set at creation only; the setter leaves it alone and logs a warning that
  // starts with the object's name.
  a->SetTitleText("changed");
  EXPECT_EQ(a->titleText->getText(), "Sibling One");
  EXPECT_TRUE(h.log().contains(a->object().name() + " 은 TitleText를 지정할 수 없습니다."));
  a->SetButton2Text("two");
  EXPECT_TRUE(h.log().contains(a->object().name() + " 은 Button2Text를 지정할 수 없습니다."));

  PopupBase* af = popups().Extension().CreateAffiliateOrNull(nullptr, "Open", onTap, -1, false);
  auto* f = dynamic_cast<Popup::Affiliate*>(af);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->confirmText->getText(), "Open");
  EXPECT_FALSE(f->affiliateImage->picture) << "no picture: shown without one";
  af->SetTitleText("t");
  EXPECT_TRUE(h.log().contains(af->object().name() + " 은 TitleText를 지정할 수 없습니다."));

  h.stepFrames(12);  // laid out and scaled in
  waitOutButtonRefusal();
  tap(f->confirmButton->object());  // the newer one lies on top
  h.stepFrames(1);
  // The tap action here only records the popup, so both are still on the stack after the tap.
  EXPECT_EQ(popups().ActiveCount(), 2) << "confirm buttons leave closing to their action";
  // Takes the affiliate off the top so that the tap below can reach the notice under it.
  popups().DestroyPopup();
  h.stepFrames(1);
  waitOutButtonRefusal();
  tap(a->confirmButton->object());
  h.stepFrames(1);
  EXPECT_EQ(tapped, (std::vector<PopupBase*>{af, ad})) << "each confirm button reports its own popup";
}

TEST_F(PopupStackTest, ExitButtonAndBackKeyCloseTheTopPopup) {
  PopupBase* lower = make(-1);
  PopupBase* upper = make(-1);
  const plat::Ref<PopupBase> lowerRef(lower), upperRef(upper);
  // Lets both popups finish scaling in; a popup still near zero size could not be hit by the tap.
  h.stepFrames(12);
  ASSERT_TRUE(upper->exitButton);
  tap(upper->exitButton->object());
  h.stepFrames(2);
  EXPECT_FALSE(upperRef);
  EXPECT_EQ(popups().ActiveCount(), 1);

  // Goes through the input layer like a real key press, so the popup's back-key registration is
  // covered as well.
  plat::PointerInput::instance().pressBack();
  h.stepFrames(2);
  EXPECT_FALSE(lowerRef) << "the back key closes the top popup";
  EXPECT_EQ(popups().ActiveCount(), 0);
  EXPECT_FALSE(darkShown());
}

TEST_F(PopupStackTest, APopupRemovedBehindTheStacksBackIsForgottenAndOnlyThatOne) {
  PopupBase* lower = make(0, true);
  PopupBase* upper = make(0);
  const plat::Ref<PopupBase> lowerRef(lower);
  h.stepFrames(2);
  // Someone else destroys the open popup: the back key reports it by name.
  world().destroy(&upper->object());
  h.stepFrames(2);
  // Only the destroyed popup leaves the stack. The lower one, which can rewind, becomes the top
  // again.
  EXPECT_EQ(popups().ActiveCount(), 1);
  EXPECT_EQ(popups().Top(), lower);

  // Our own closing of a popup that can rewind the one below must not let
  // the back key's report of the closed one take the rewound one too.
  PopupBase* again = make(0);
  h.stepFrames(2);
  EXPECT_FALSE(shown(lower));
  popups().DestroyPopup();
  (void)again;
  // The back key's report of the closed popup may come a few frames late. By then the lower popup
  // is back on top and must not be removed in its place.
  h.stepFrames(3);
  ASSERT_TRUE(lowerRef);
  EXPECT_TRUE(shown(lower));
  EXPECT_EQ(popups().ActiveCount(), 1);
  EXPECT_EQ(popups().Top(), lower);
  EXPECT_TRUE(darkShown());

  // With a name given, the top popup is closed only if it bears that name, so a late or unrelated
  // report does nothing.
  popups().DestroyPopup("SomethingElse");
  EXPECT_EQ(popups().ActiveCount(), 1) << "another name takes nothing";
}

// Pictures from the server come in any size: each is fitted into the frame
// with its shape kept, and the close button stays outside it, on screen and
// apart from the confirm button.
TEST_F(PopupStackTest, ServerPicturesFitTheirFrameAndTheCloseButtonStaysFree) {
  struct Box {
    float l, b, r, t;
    // Strict comparisons, so boxes that merely touch along an edge do not count as overlapping.
    bool overlaps(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
    bool inside(const Box& o) const { return l >= o.l && r <= o.r && b >= o.b && t <= o.t; }
  };
  // Builds the box from two opposite corners; taking the minimum and maximum makes it independent
  // of which corner comes first.
  auto box = [](const plat::SceneObject& o) {
    plat::Vec2 c[4];
    o.get<plat::UIRect>()->worldCorners(c);
    return Box{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  };
  // Covers a large square, a usual wide picture, a tiny one that must be enlarged, slivers in both
  // directions and one that matches the frame exactly.
  const int sizes[][2] = {{4096, 4096}, {1920, 1080}, {8, 8}, {4096, 8}, {8, 4096}, {800, 500}};
  for (EType type : {EType::Affiliate, EType::Advertisement}) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + (type == EType::Affiliate ? " affiliate" : " notice"));
      auto picture = std::make_shared<plat::Picture>(size[0], size[1],
                                                     std::vector<std::uint8_t>(std::size_t(size[0]) * size[1] * 4, 200));
      PopupBase* p = type == EType::Affiliate
                         ? popups().Extension().CreateAffiliateOrNull(picture, "Open", [](PopupBase*) {}, 0, false)
                         : popups().Extension().CreateAdvertisementOrNull(picture, "Title", "Go to Store", [](PopupBase*) {}, 0, false);
      ASSERT_NE(p, nullptr);
      h.stepFrames(12);  // scaled in and laid out
      // Falls back to the popup's own rectangle when it has no child of that name, so both kinds
      // run through the same checks.
      const plat::SceneObject& pic = p->object().find("Picture") ? *p->object().find("Picture") : p->object();
      const Box picBox = box(pic), closeBox = box(p->exitButton->object());
      const Box confirm = box(*p->object().find("Picture/ConfirmButton"));
      const Box screen = box(*popups().PopupRoot());
      const plat::Vec2 fitted = pic.get<plat::UIRect>()->size();  // canvas units, as the frame is given
      const float w = fitted.x, ht = fitted.y;
      // The tolerance is 2 percent of the ratio, not a fixed amount, because the ratios here run
      // from about 0.002 for 8 x 4096 up to 512 for 4096 x 8.
      EXPECT_NEAR(w / ht, float(size[0]) / size[1], 0.02f * float(size[0]) / size[1]) << "the shape is kept";
      // One side must reach the frame: 1920 x 1080 becomes 800 x 450 and fills the width, while 8
      // x 8 grows to 500 x 500 and fills the height.
      EXPECT_TRUE(std::abs(w - 800) < 1 || std::abs(ht - 500) < 1) << "fills the 800 x 500 frame: " << w << " x " << ht;
      EXPECT_LE(w, 801);
      EXPECT_LE(ht, 501);
      EXPECT_FALSE(closeBox.overlaps(picBox)) << "close button on the picture";
      EXPECT_FALSE(closeBox.overlaps(confirm)) << "close button on the confirm button";
      EXPECT_TRUE(closeBox.inside(screen)) << "close button off screen";
      EXPECT_TRUE(confirm.inside(screen)) << "confirm button off screen";
      popups().DestroyPopup();
      h.stepFrames(1);
    }
  }
}

}  // namespace
}  // namespace serverpopuptest
