/*
 * Builds the slot machine's popup inside a panel object: cabinet, reels, rows of buttons and
 * texts, and the dialogs that open over them. BuildSlotPanel is the entry; it makes the machine
 * first, because both the screen controller and the pay table keep a reference to it. Each
 * dialog's builder makes a backdrop and frame through Dialog, adds the dialog's controller to the
 * backdrop, stores references to the widgets in the controller's fields and binds the clicks back
 * to the controller. State flows out through those references and input flows in through the
 * handlers, so nothing here runs again once the panel is built. The pay table's rows are the
 * exception: they are registered as templates, to be made later by name.
 */
#include "content/slot_panel.h"

#include <string>

#include "content/slot_machine.h"
#include "content/ui_kit.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scroll_rect.h"
#include "engine/sprite_figure.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/ui_card.h"
#include "minigames/slot/ui_double_game.h"
#include "minigames/slot/uisg_message.h"
#include "minigames/slot/uisg_option.h"
#include "minigames/slot/uisg_pay_table.h"
#include "minigames/slot/uisg_shop.h"
#include "minigames/slot/uisg_splash.h"

namespace content {
namespace {

using Screen = engine::Ref<Zor::SceneSlotGame>;

const engine::Color kDialogGround{0.12f, 0.16f, 0.32f, 0.96f};
const engine::Color kCardFace{0.97f, 0.97f, 0.94f, 1.0f};
const engine::Color kCardBack{0.55f, 0.12f, 0.16f, 1.0f};
// What the panel lays over the play around its cabinet.
const engine::Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
// The reels' centre above the panel's.
constexpr float kMachineY = 10.0f;

// Turns a freshly made object into the reference that a controller field holds. The component is
// dereferenced without a test, so the object must already carry a Text, as the results of
// kit.Label passed here do.
engine::Ref<engine::Text> TextOf(engine::GameObject& object) {
  return object.GetComponent<engine::Text>()->ref<engine::Text>();
}

// Same contract as TextOf, for an Image: call it on an object that has one, such as the result of
// kit.Image or a dialog's frame.
engine::Ref<engine::Image> ImageOf(engine::GameObject& object) {
  return object.GetComponent<engine::Image>()->ref<engine::Image>();
}

// Same contract again, for a Toggle. The option dialog, the shop and the auto-spin switch pass it
// what kit.Toggle returned.
engine::Ref<engine::Toggle> ToggleOf(engine::GameObject& object) {
  return object.GetComponent<engine::Toggle>()->ref<engine::Toggle>();
}

// A dialog: a dimmed backdrop over the panel with the framed dialog image in the middle.
engine::GameObject& Dialog(UiKit& kit, engine::GameObject& panel, const char* name, float w, float h,
                           engine::GameObject*& frame) {
  // The backdrop has the size of the 960 x 560 screen, so it covers the whole panel whatever the
  // size of the frame. It is what the function returns and what the callers put the controller on;
  // the frame comes back through the reference parameter, which is why callers pass a null pointer
  // that is filled before its first use.
  engine::GameObject& root = kit.Element(name, &panel, 0.0f, 0.0f, 960.0f, 560.0f);
  root.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.45f};
  frame = &kit.Image("Dialog", &root, 0.0f, 0.0f, w, h);
  frame->GetComponent<engine::Image>()->color = kDialogGround;
  return root;
}

// The controller is added before the buttons because their handlers are bound to a reference to
// it. Title and Info are made without a text here; the controller gets references to them and to
// the three buttons, so it can change them for each message.
void BuildMessage(UiKit& kit, engine::GameObject& panel) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGMessage", 460.0f, 300.0f, frame);
  auto& message = root.AddComponent<Zor::UISGMessage>();
  const engine::Ref<Zor::UISGMessage> m = message.ref<Zor::UISGMessage>();
  message.Dialog = ImageOf(*frame);
  message.Title = TextOf(kit.Label("Title", frame, 0.0f, 110.0f, 420.0f, 22));
  message.Info = TextOf(kit.Label("Info", frame, 0.0f, 20.0f, 420.0f, 18));
  message.buttonOk = kit.Button("btnMessageOk", frame, 0.0f, -120.0f, 140.0f, 50.0f, "OnButtonOk",
                                UiKit::Call(m, &Zor::UISGMessage::OnButtonOk), "OK").ref();
  message.buttonCancel = kit.Button("btnMessageCancel", frame, 100.0f, -120.0f, 140.0f, 50.0f, "OnButtonCancel",
                                    UiKit::Call(m, &Zor::UISGMessage::OnButtonCancel), "Cancel").ref();
  message.buttonExit = kit.Button("btnMessageClose", frame, 210.0f, 130.0f, 40.0f, 40.0f, "OnButtonClose",
                                  UiKit::Call(m, &Zor::UISGMessage::OnButtonClose)).ref();
}

void BuildSplash(UiKit& kit, engine::GameObject& panel) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGSplash", 480.0f, 220.0f, frame);
  // The splash has no buttons, and its full-screen backdrop must not take the pointer: with
  // raycastTarget left on, it would stand between the player and the controls under it while it
  // shows.
  root.GetComponent<engine::Image>()->raycastTarget = false;
  auto& splash = root.AddComponent<Zor::UISGSplash>();
  splash.Dialog = ImageOf(*frame);
  splash.Title = TextOf(kit.Label("Title", frame, 0.0f, 70.0f, 440.0f, 22));
  splash.Info = TextOf(kit.Label("Info", frame, 0.0f, 10.0f, 440.0f, 34));
  splash.Info2 = TextOf(kit.Label("Info2", frame, 0.0f, -60.0f, 440.0f, 20));
}

// Music and sound are wired alike: a label on the left, a toggle on the right whose handler passes
// its state to the controller. The controller also holds both toggles, so it can reach them as
// well as be called by them.
void BuildOption(UiKit& kit, engine::GameObject& panel) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGOption", 420.0f, 300.0f, frame);
  auto& option = root.AddComponent<Zor::UISGOption>();
  const engine::Ref<Zor::UISGOption> o = option.ref<Zor::UISGOption>();
  option.Dialog = ImageOf(*frame);
  kit.Label("txtMusic", frame, -80.0f, 80.0f, 180.0f, 20, "Tắt nhạc");
  engine::GameObject& music = kit.Toggle("toggleMusic", frame, 100.0f, 80.0f, 48.0f, 48.0f, "MusicToggled",
                                         [o](engine::GameObject& t) {
                                           // The state is read when the handler runs, from the
                                           // toggle handed in, so nothing about it is remembered
                                           // here. The reference is tested first, since the
                                           // handler is stored in the toggle and may run after the
                                           // controller has gone.
                                           if (o) o->MusicToggled(t.GetComponent<engine::Toggle>()->isOn());
                                         });
  kit.Label("txtSound", frame, -80.0f, 20.0f, 180.0f, 20, "Tắt âm thanh");
  engine::GameObject& sound = kit.Toggle("toggleSound", frame, 100.0f, 20.0f, 48.0f, 48.0f, "SoundToggled",
                                         [o](engine::GameObject& t) {
                                           if (o) o->SoundToggled(t.GetComponent<engine::Toggle>()->isOn());
                                         });
  option.uiMusicToggle = ToggleOf(music);
  option.uiSoundToggle = ToggleOf(sound);
  kit.Button("btnOptionMenu", frame, -90.0f, -100.0f, 150.0f, 50.0f, "OnButtonMenu",
             UiKit::Call(o, &Zor::UISGOption::OnButtonMenu), "Menu");
  engine::GameObject& cont = kit.Button("btnOptionContinue", frame, 90.0f, -100.0f, 150.0f, 50.0f,
                                        "OnButtonContinue", UiKit::Call(o, &Zor::UISGOption::OnButtonContinue),
                                        "Continue");
  // Continue also closes the dialog, as its name says.
  cont.GetComponent<engine::Button>()->AddHandler("Hide", UiKit::Call(o, &Zor::UISGOption::Hide));
}

// A row placed from the top edge of the list it is made in: its own top at its position below it.
void HangFromTop(engine::GameObject& row) {
  // Anchor and pivot both sit at the top centre, so a row's position is the offset of its top edge
  // from the list's top. With y upwards, a row placed at y = -120 starts 120 below the top,
  // whatever its own height; a centred pivot would need half the height added.
  auto& rect = *row.GetComponent<engine::RectTransform>();
  rect.SetAnchor({0.5f, 1.0f});
  rect.pivot = {0.5f, 1.0f};
}

// A list of the pay table that scrolls in its view (a drag or the wheel over it), the rows past
// its edges hidden; the rows hang from the content's top, which grows with them.
engine::GameObject& ScrollingList(UiKit& kit, engine::GameObject* frame, const char* view, const char* content, float x,
                                  float y, float w, float h) {
  // The view is the fixed window of w x h; the content made inside it is the part that moves. The
  // mask has to sit on the view, not on the content, or the clipping would move along with the
  // rows.
  engine::GameObject& scroll = kit.Element(view, frame, x, y, w, h);
  scroll.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.18f};
  scroll.AddComponent<engine::RectMask>();
  // The content starts with no height. Whoever adds rows must also raise this height by theirs,
  // for example to 1200 for ten rows of 120, since the scroll range follows from how far the
  // content is taller than the view.
  auto& rows = *kit.Element(content, &scroll, 0.0f, 0.0f, w, 0.0f).GetComponent<engine::RectTransform>();
  rows.SetAnchor({0.5f, 1.0f});
  rows.pivot = {0.5f, 1.0f};
  auto& scrolling = scroll.AddComponent<engine::ScrollRect>();
  scrolling.content = rows.ref<engine::RectTransform>();
  scrolling.scrollSensitivity = 60.0f;
  return rows.gameObject();
}

// Must run before the pay table makes rows, which it does by the two names BuildPayTable stores in
// its controller. Each lambda captures nothing and makes its own UiKit from the scene it is given,
// because it runs long after this function has returned.
void RegisterPayTableRows(engine::Engine& engine) {
  engine.resources().RegisterTemplate("slot/paySymbolRow", [](engine::Scene& scene) -> engine::GameObject& {
    UiKit kit(scene);
    // Made without a parent, so whoever instantiates the row puts it in a list. Its width of 450
    // equals the width of the lists in BuildPayTable.
    engine::GameObject& row = kit.Element("SymbolRow", nullptr, 0.0f, 0.0f, 450.0f, 120.0f);
    HangFromTop(row);
    kit.Image("Symbol", &row, -160.0f, 0.0f, 100.0f, 100.0f);
    // One text for each count from 2 to 5, with the count in the child's name ("Text2" to
    // "Text5"). The step is 27, so they stand at y = 27, 0, -27 and -54, from the top down.
    for (int k = 2; k <= 5; ++k) {
      kit.Label(("Text" + std::to_string(k)).c_str(), &row, 80.0f, 54.0f - 27.0f * static_cast<float>(k - 1),
                260.0f, 18);
    }
    return row;
  });
  // One row shows two lines side by side, so a table of n lines needs half as many rows, rounded
  // up. Each half repeats the same child names, so a lookup must go through "Left" or "Right"
  // first.
  engine.resources().RegisterTemplate("slot/payLineRow", [](engine::Scene& scene) -> engine::GameObject& {
    UiKit kit(scene);
    engine::GameObject& row = kit.Element("LineRow", nullptr, 0.0f, 0.0f, 450.0f, 76.0f);
    HangFromTop(row);
    for (const char* side : {"Left", "Right"}) {
      // The first letter of the name picks the side. Centres at -112 and 112 with a width of 220
      // leave a gap of 4 between the halves and keep both inside the row's 450.
      engine::GameObject& half = kit.Element(side, &row, side[0] == 'L' ? -112.0f : 112.0f, 0.0f, 220.0f, 76.0f);
      kit.Label("ID", &half, -90.0f, 0.0f, 36.0f, 18);
      for (int r = 0; r < 3; ++r) {
        // y grows upwards, so Row0 at -22 is the lowest strip, Row1 is in the middle and Row2 at
        // 22 is the top one. Code that marks a line's cells has to count rows from the bottom.
        engine::GameObject& cells =
            kit.Element(("Row" + std::to_string(r)).c_str(), &half, 20.0f, -22.0f + 22.0f * static_cast<float>(r),
                        170.0f, 20.0f);
        // Five cells, 34 apart and 30 wide, centred on the strip: x = -68, -34, 0, 34, 68. They
        // start dark grey, the look of a cell that has not been marked.
        for (int c = 0; c < 5; ++c) {
          kit.Image(("Image" + std::to_string(c)).c_str(), &cells, -68.0f + 34.0f * static_cast<float>(c), 0.0f,
                    30.0f, 18.0f)
              .GetComponent<engine::Image>()
              ->color = engine::Color{0.3f, 0.3f, 0.3f, 1.0f};
        }
      }
    }
    return row;
  });
}

// Takes the machine because the table's controller reads from the same SlotGame that the screen
// plays on, not from a copy of its rules. The controller gets the two content objects, not the
// scroll views around them, so rows it adds go where they scroll.
void BuildPayTable(UiKit& kit, engine::GameObject& panel, Zor::SlotGame& game) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGPayTable", 940.0f, 540.0f, frame);
  auto& table = root.AddComponent<Zor::UISGPayTable>();
  const engine::Ref<Zor::UISGPayTable> t = table.ref<Zor::UISGPayTable>();
  table.Dialog = ImageOf(*frame);
  table.game = game.ref<Zor::SlotGame>();
  // These names must match the ones in RegisterPayTableRows letter for letter; they are the only
  // link between the controller and the row templates.
  table.symbolRowTemplate = "slot/paySymbolRow";
  table.lineRowTemplate = "slot/payLineRow";
  kit.Label("SymbolTitle", frame, -230.0f, 236.0f, 450.0f, 20, "Symbols");
  kit.Label("LineTitle", frame, 230.0f, 236.0f, 450.0f, 20, "Lines");
  // The view is 460 high around y = -20, so it ends at 210, just under the titles at 236 and the
  // back button, whose lower edge is at 216.
  engine::GameObject& symbols = ScrollingList(kit, frame, "SymbolScroll", "SymbolContent", -230.0f, -20.0f, 450.0f, 460.0f);
  engine::GameObject& lines = ScrollingList(kit, frame, "LineScroll", "LineContent", 230.0f, -20.0f, 450.0f, 460.0f);
  table.symbolContent = symbols.ref();
  table.lineContent = lines.ref();
  kit.Button("btnPayTableBack", frame, 420.0f, 240.0f, 48.0f, 48.0f, "OnButtonBackToGame",
             UiKit::Call(t, &Zor::UISGPayTable::OnButtonBackToGame));
}

void BuildShop(UiKit& kit, engine::GameObject& panel) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGShop", 700.0f, 480.0f, frame);
  auto& shop = root.AddComponent<Zor::UISGShop>();
  const engine::Ref<Zor::UISGShop> s = shop.ref<Zor::UISGShop>();
  shop.Dialog = ImageOf(*frame);
  // Items fill two rows of three from the top left: the remainder of k by 3 gives the column and
  // the quotient the row. Item 4, for example, is column 1, row 1, at x = 0, y = -60.
  for (int k = 0; k < 6; ++k) {
    const float x = -220.0f + 220.0f * static_cast<float>(k % 3);
    const float y = 110.0f - 170.0f * static_cast<float>(k / 3);
    // The index is captured by value, so each toggle keeps its own number after the loop. The
    // handler passes that number without looking at whether the toggle went on or off.
    engine::GameObject& toggle =
        kit.Toggle(("toggleItem" + std::to_string(k)).c_str(), frame, x, y, 200.0f, 150.0f, "ItemSelected",
                   [s, k](engine::GameObject&) {
                     if (s) s->ItemSelected(k);
                   });
    // Items start unselected. The handler is already attached here, so setting the state with
    // notification could report a selection to the controller while the shop is still being built.
    toggle.GetComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
    kit.Label("LabelGold", &toggle, 0.0f, 45.0f, 190.0f, 22);
    kit.Label("LabelBonus", &toggle, 0.0f, 15.0f, 190.0f, 16);
    kit.Label("LabelTotal", &toggle, 0.0f, -15.0f, 190.0f, 18);
    kit.Label("LabelPrice", &toggle, 0.0f, -45.0f, 190.0f, 18);
    // The position in this list is the item's number, the same k that the handler sends, so the
    // toggles must be added in this order.
    shop.Toggles.push_back(ToggleOf(toggle));
  }
  shop.Notice = TextOf(kit.Label("Notice", frame, 0.0f, -190.0f, 600.0f, 18));
  kit.Button("btnShopBuy", frame, 200.0f, -190.0f, 140.0f, 48.0f, "OnButtonBuy",
             UiKit::Call(s, &Zor::UISGShop::OnButtonBuy), "Mua");
  kit.Button("btnShopClose", frame, 330.0f, 220.0f, 40.0f, 40.0f, "Hide", UiKit::Call(s, &Zor::UISGShop::Hide));
}

// A card suit on its icon: a small card in the icon's colour (the card's red or black ink) that
// carries the suit's sign.
engine::SpriteFigure SuitDrawing(Zor::CardType suit) {
  // The signs stand in the same order as the sprite paths in Card and the suit buttons in
  // BuildDoubleGame: clover, heart, spade, diamond. Change one and the others must follow, or a
  // card shows a different suit from the one chosen. The mask keeps the index within the four
  // entries: 2 gives the spade, and 5 would wrap to 1, the heart.
  static const char* const kSigns[] = {"♣", "♥", "♠", "♦"};
  engine::SpriteFigure figure;
  figure.kind = engine::SpriteFigure::Kind::Tile;
  figure.labels = {kSigns[static_cast<int>(suit) & 3]};
  figure.color = engine::Color::White();
  return figure;
}

// Makes one card at a scale: each offset and size is multiplied by it, so 1.5 gives a card of 150
// x 210. Font sizes are cut to whole numbers, so 18 becomes 27 at 1.5, 21 at 1.2 and 11 at 0.65.
// The icons and numbers are children of the front, so they go with it when it is hidden.
Zor::UICard& Card(UiKit& kit, engine::GameObject* parent, const char* name, float x, float y, float scale) {
  engine::GameObject& card = kit.Element(name, parent, x, y, 100.0f * scale, 140.0f * scale);
  auto& ui = card.AddComponent<Zor::UICard>();
  engine::GameObject& front = kit.Image("Front", &card, 0.0f, 0.0f, 100.0f * scale, 140.0f * scale);
  front.GetComponent<engine::Image>()->color = kCardFace;
  ui.Front = ImageOf(front);
  ui.IconCenter = ImageOf(kit.Image("IconCenter", &front, 0.0f, 0.0f, 48.0f * scale, 48.0f * scale));
  ui.IconTopLeft = ImageOf(kit.Image("IconTopLeft", &front, -34.0f * scale, 30.0f * scale, 20.0f * scale, 20.0f * scale));
  ui.NumberTopLeft = TextOf(kit.Label("NumberTopLeft", &front, -34.0f * scale, 54.0f * scale, 30.0f * scale,
                                      static_cast<int>(18 * scale)));
  ui.IconBottomRight =
      ImageOf(kit.Image("IconBottomRight", &front, 34.0f * scale, -30.0f * scale, 20.0f * scale, 20.0f * scale));
  ui.NumberBottomRight = TextOf(kit.Label("NumberBottomRight", &front, 34.0f * scale, -54.0f * scale, 30.0f * scale,
                                          static_cast<int>(18 * scale)));
  // The back is a sibling of the front with the same size and place, made after it, so it covers
  // the front when both are shown.
  engine::GameObject& back = kit.Image("Back", &card, 0.0f, 0.0f, 100.0f * scale, 140.0f * scale, "slot/cardBack");
  back.GetComponent<engine::Image>()->color = kCardBack;
  ui.Back = ImageOf(back);
  ui.Sprites = {"slot/suitClover", "slot/suitHeart", "slot/suitSpade", "slot/suitDiamond"};
  engine::Resources& resources = kit.scene().engine().resources();
  // The paths are shared between cards, so the double game's seven cards register the same four
  // names with the same drawings again; the outcome does not depend on which card comes last.
  for (std::size_t suit = 0; suit < ui.Sprites.size(); ++suit) {
    resources.RegisterSprite(ui.Sprites[suit]);
    resources.RegisterFigure(ui.Sprites[suit], SuitDrawing(static_cast<Zor::CardType>(suit)));
  }
  return ui;
}

// Lays out the deck, the card in play and a row of five small cards above two choices: a colour on
// the left, a suit on the right. The colour handlers send 0 for red and 1 for black, the suit
// handlers 0 to 3.
void BuildDoubleGame(UiKit& kit, engine::GameObject& panel) {
  engine::GameObject* frame = nullptr;
  engine::GameObject& root = Dialog(kit, panel, "SGDoubleGame", 900.0f, 520.0f, frame);
  auto& game = root.AddComponent<Zor::UIDoubleGame>();
  const engine::Ref<Zor::UIDoubleGame> g = game.ref<Zor::UIDoubleGame>();
  game.Dialog = ImageOf(*frame);
  game.Title = TextOf(kit.Label("Title", frame, 0.0f, 225.0f, 600.0f, 24));
  game.CardDeck = Card(kit, frame, "CardDeck", -330.0f, 60.0f, 1.2f).ref<Zor::UICard>();
  game.CardCenter = Card(kit, frame, "CardCenter", -130.0f, 60.0f, 1.5f).ref<Zor::UICard>();
  for (int i = 0; i < 5; ++i) {
    // Five cards, each 65 wide at scale 0.65, stand 75 apart from x = 70 to 370, which leaves 10
    // between neighbours.
    game.CardsRight[static_cast<std::size_t>(i)] =
        Card(kit, frame, ("CardRight" + std::to_string(i)).c_str(), 70.0f + 75.0f * static_cast<float>(i), 100.0f, 0.65f)
            .ref<Zor::UICard>();
  }
  // The helper captures this function's locals by reference, which holds because it is called only
  // within this function. The handlers passed to it are kept by the buttons, so those capture the
  // controller's reference and the suit by value instead.
  auto button = [&](const char* name, float x, float y, float w, const char* handler, std::function<void()> fn,
                    const char* text) {
    engine::GameObject& b = kit.Button(name, frame, x, y, w, 48.0f, handler, std::move(fn), text);
    // A button's index in this list is the order of the calls below: red 0, black 1, the suits 2
    // to 5, take 6. Code that goes through the list by index depends on that order, so a new
    // button belongs at the end.
    game.Buttons.push_back(b.GetComponent<engine::Button>()->ref<engine::Button>());
  };
  // The two backgrounds are made before the buttons, which are their siblings under the frame
  // rather than their children. The buttons therefore lie over them, and stay where they are if a
  // background is hidden; the choice texts below are children and go with it.
  engine::GameObject& doubleBack = kit.Image("DoubleBackground", frame, -200.0f, -130.0f, 360.0f, 170.0f);
  engine::GameObject& quadBack = kit.Image("QuadBackground", frame, 200.0f, -130.0f, 360.0f, 170.0f);
  game.DoubleBackground = ImageOf(doubleBack);
  game.QuadBackground = ImageOf(quadBack);
  // The choices read on two lines ("Double to \n200.0 credits").
  for (engine::GameObject* choice : {&kit.Label("DoubleText", &doubleBack, 0.0f, 40.0f, 340.0f, 18),
                                     &kit.Label("QuadText", &quadBack, 0.0f, 40.0f, 340.0f, 18)}) {
    // The label is made with room for one line, so its height is doubled before the text is used;
    // its centre stays at y = 40.
    choice->GetComponent<engine::RectTransform>()->height *= 2.0f;
    (choice->name() == "DoubleText" ? game.DoubleText : game.QuadText) = TextOf(*choice);
  }
  button("btnDoubleRed", -280.0f, -160.0f, 140.0f, "OnButtonDoubleRed", [g] { if (g) g->OnButtonDouble(0); }, "Đỏ");
  button("btnDoubleBlack", -120.0f, -160.0f, 140.0f, "OnButtonDoubleBlack", [g] { if (g) g->OnButtonDouble(1); },
         "Đen");
  const char* suits[] = {"OnButtonQuadClover", "OnButtonQuadHeart", "OnButtonQuadSpade", "OnButtonQuadDiamond"};
  const char* names[] = {"btnQuadClover", "btnQuadHeart", "btnQuadSpade", "btnQuadDiamond"};
  const char* labels[] = {"♣", "♥", "♠", "♦"};
  for (int s = 0; s < 4; ++s) {
    // Four buttons of 80 at a step of 90 run from x = 25 to 375, inside the right background,
    // which spans 20 to 380. The value s is the index into the suit order used by SuitDrawing.
    button(names[s], 65.0f + 90.0f * static_cast<float>(s), -160.0f, 80.0f, suits[s], [g, s] { if (g) g->OnButtonQuad(s); },
           labels[s]);
  }
  button("btnDoubleTake", 330.0f, 0.0f, 140.0f, "OnButtonTake", UiKit::Call(g, &Zor::UIDoubleGame::OnButtonTake),
         "Lấy");
}

}  // namespace

// Call once for a panel, after RegisterSlotTemplates, since the machine makes its symbols and
// markers from those templates when it starts. The panel may lack a RectTransform or an Image; the
// matching step is then left out. Objects made later lie over earlier ones, so the order of the
// steps below is also the drawing order.
void BuildSlotPanel(engine::GameObject& panel) {
  engine::Scene& scene = panel.scene();
  UiKit kit(scene);
  RegisterPayTableRows(scene.engine());
  if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
    rect->width = 960.0f;
    rect->height = 560.0f;
  }
  // A popup over the play: the panel dims the whole screen (and takes every pointer on it, so
  // nothing of the play below is clicked through it), and the machine stands on its cabinet.
  if (auto* image = panel.GetComponent<engine::Image>()) {
    // Without a sprite the image is a flat colour, so the dimming is even across the panel.
    image->sprite.clear();
    image->color = kDim;
    image->raycastTarget = true;
  }
  kit.Image("Cabinet", &panel, 0.0f, 0.0f, 900.0f, 528.0f, "Gui/SlotCabinet");

  // Made before the machine so that it lies behind the reels. They measure about 574 x 344 at the
  // machine's scale, so this picture of 620 x 370 shows as a coloured border of some 23 at the
  // sides and 13 above and below. It starts hidden.
  engine::GameObject& freeSpin = kit.Image("FreeSpinBackground", &panel, 0.0f, kMachineY, 620.0f, 370.0f);
  freeSpin.GetComponent<engine::Image>()->color = engine::Color{0.55f, 0.2f, 0.6f, 0.8f};
  freeSpin.SetActive(false);

  Zor::SlotGame& machine = BuildSlotMachine(panel);
  // Shifts the reels' centre up to y = 10, so they reach from about -162 to 182. That leaves room
  // for the info text at 198 and the line and bet texts at -190.
  machine.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, kMachineY};

  auto& screen = panel.AddComponent<Zor::SceneSlotGame>();
  const Screen s = screen.ref<Zor::SceneSlotGame>();
  screen.Slot = machine.ref<Zor::SlotGame>();
  screen.panel = panel.ref();
  screen.FreeSpinBackground = freeSpin.ref();

  // The top row: the shop and the options, the credit, the win and the close button.
  constexpr float kTop = 232.0f;
  kit.Button("btnBuy", &panel, -400.0f, kTop, 72.0f, 40.0f, "OnButtonShop",
             UiKit::Call(s, &Zor::SceneSlotGame::OnButtonShop), "Shop");
  kit.Button("btnMenu", &panel, -320.0f, kTop, 72.0f, 40.0f, "OnButtonOption",
             UiKit::Call(s, &Zor::SceneSlotGame::OnButtonOption), "Menu");
  kit.Label("labelGold", &panel, -210.0f, kTop, 100.0f, 16, "Credit");
  screen.textGold = TextOf(kit.Label("textGold", &panel, -80.0f, kTop, 180.0f, 20));
  kit.Label("labelWin", &panel, 90.0f, kTop, 80.0f, 16, "Win");
  screen.textTotalWin = TextOf(kit.Label("textTotalWin", &panel, 220.0f, kTop, 180.0f, 20));
  kit.Button("btnHide", &panel, 415.0f, kTop, 44.0f, 44.0f, "onHide", UiKit::Call(s, &Zor::SceneSlotGame::onHide));
  screen.textInfo = TextOf(kit.Label("textInfo", &panel, 0.0f, 198.0f, 560.0f, 16));

  // Below the reels: the line and bet texts, then the row of buttons and the auto-spin toggle.
  constexpr float kBottom = -232.0f;
  // These three texts share their x with the Lines, Bet and Max buttons below them, so moving a
  // button means moving its text as well.
  screen.textLine = TextOf(kit.Label("textLine", &panel, -275.0f, -190.0f, 110.0f, 16));
  screen.textBet = TextOf(kit.Label("textBet", &panel, -150.0f, -190.0f, 110.0f, 16));
  screen.textTotalBet = TextOf(kit.Label("textTotalBet", &panel, -25.0f, -190.0f, 110.0f, 16));
  // One row of the table describes a button that needs nothing beyond a click. The member pointer
  // lets a single loop bind them; the double and auto-spin controls are made separately because
  // the controller also keeps references to those.
  struct Entry {
    const char* name;
    const char* handler;
    void (Zor::SceneSlotGame::*fn)();
    float x;
    float w;
    const char* text;
  };
  const Entry entries[] = {
      {"btnLines", "OnButtonLines", &Zor::SceneSlotGame::OnButtonLines, -275.0f, 110.0f, "Lines"},
      {"btnBet", "OnButtonBet", &Zor::SceneSlotGame::OnButtonBet, -150.0f, 110.0f, "Bet"},
      {"btnMaxLine", "OnButtonMaxLine", &Zor::SceneSlotGame::OnButtonMaxLine, -25.0f, 110.0f, "Max"},
      {"btnPayTable", "OnButtonPayTable", &Zor::SceneSlotGame::OnButtonPayTable, 95.0f, 110.0f, "Pay"},
      {"btnSpin", "OnButtonSpin", &Zor::SceneSlotGame::OnButtonSpin, 330.0f, 120.0f, "Spin"},
  };
  for (const Entry& e : entries) {
    kit.Button(e.name, &panel, e.x, kBottom, e.w, 48.0f, e.handler, UiKit::Call(s, e.fn), e.text);
  }
  engine::GameObject& doubleUp = kit.Button("btnDouble", &panel, 215.0f, kBottom, 100.0f, 48.0f, "OnButtonDouble",
                                            UiKit::Call(s, &Zor::SceneSlotGame::OnButtonDouble), "x2");
  screen.btnDouble = doubleUp.ref();
  engine::GameObject& autoSpin = kit.Toggle("toggleAutoSpin", &panel, 420.0f, kBottom, 40.0f, 40.0f, "AutoSpinToggled",
                                            [s](engine::GameObject& t) {
                                              if (s) s->AutoSpinToggled(t.GetComponent<engine::Toggle>()->isOn());
                                            });
  // Auto-spin starts off, set without notification so that AutoSpinToggled is not called while the
  // panel is still being built.
  autoSpin.GetComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
  kit.Label("labelAuto", &autoSpin, 0.0f, 30.0f, 80.0f, 14, "Auto");
  screen.toggleAutoSpin = ToggleOf(autoSpin);

  // The dialogs come last so that their backdrops cover the machine and its buttons. The message
  // is the very last, so it can appear over another open dialog, such as the shop.
  BuildSplash(kit, panel);
  BuildOption(kit, panel);
  BuildPayTable(kit, panel, machine);
  BuildShop(kit, panel);
  BuildDoubleGame(kit, panel);
  BuildMessage(kit, panel);
}

}  // namespace content
