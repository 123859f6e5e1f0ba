/*
 * Turns script text into a time-ordered list of steps and plays them into a running engine. Parse
 * checks the whole text up front, so a bad line yields no script at all, while names of objects
 * and handlers are looked up only when their step runs. RunDue moves a cursor through the list and
 * hands each due step to Run. Typing and clicking act on the component at once; key, hold, release
 * and wheel steps only inject events into Input, which show from its next BeginFrame. The held
 * state of the mouse is carried from step to step, and the first error stops the script for good.
 */
#include "engine/input_script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/bounded_file.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/toggle.h"

namespace engine {
namespace {

// Steps due at `now` include those a float rounding of the fixed step puts a hair later.
constexpr double kTimeSlack = 1e-6;
// The most notches one "wheel" step turns.
constexpr int kMostNotches = 1000;

std::string_view Trim(std::string_view s) {
  // '\r' counts as space so that a script with CRLF line ends reads the same as one with LF.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The next word of `rest` (which then starts after it); "" at the end.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view word = rest.substr(0, end);
  // The separator stays at the front of `rest`; the next call trims it, and the "type" step relies
  // on finding it there.
  rest.remove_prefix(end);
  return word;
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so the end check is what
  // refuses "1.5x". It also accepts "inf" and "nan", which isfinite turns away. A leading '+' or
  // space fails too.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}


// The line is quoted as the log quotes outside text: bounded, its control characters masked.
std::string LineError(int line, std::string_view reason, std::string_view source) {
  return "script line " + std::to_string(line) + ": " + std::string(reason) + ": \"" + Log::Excerpt(source) + "\"";
}

// A name from the script, quoted in a message the same way.
std::string Quoted(std::string_view name) { return "\"" + Log::Excerpt(name) + "\""; }

// Visits the active scene, then the kept objects, in scene order, until `visit` returns true.
template <class Visit>
void WalkScenes(const Engine& engine, Visit visit) {
  // The finders take a const Engine yet hand out mutable components, so the const is dropped here,
  // in one place.
  auto& e = const_cast<Engine&>(engine);
  bool done = false;
  for (Scene* scene : {&e.activeScene(), &e.persistentScene()}) {
    scene->Walk([&](GameObject& o) {
      // The callback cannot stop the walk, so `done` makes it pass over the remaining objects;
      // without it a later match would replace the first.
      if (!done && o.activeInHierarchy()) done = visit(o);
    });
    if (done) return;
  }
}

}  // namespace

std::optional<Vector2> InputScript::ParseScreenPoint(std::string_view text, Vector2 screen) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = ParseNumber(text.substr(0, comma));
  const auto y = ParseNumber(text.substr(comma + 1));
  // The range is checked on the doubles, before narrowing to float. The point must be one word:
  // "480, 300" arrives here as "480," and fails on its empty second half.
  if (!x || !y || *x < 0.0 || *y < 0.0 || *x > screen.x || *y > screen.y) return std::nullopt;
  return Vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error, Vector2 screen) {
  InputScript script;
  auto fail = [&](int line, std::string_view reason, std::string_view source) {
    if (error) *error = LineError(line, reason, source);
    return std::nullopt;
  };
  int line_number = 0;
  double last_time = 0.0;
  std::size_t start = 0;
  // The `<=` together with the min handles a last line without a newline. For "a\nb" (size 3) the
  // passes end at 1 and 3, then start becomes 4 and the loop stops.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so messages give the line as an editor
    // shows it.
    ++line_number;
    // The cut comes before any word is read, so a '#' inside the text of a "type" step also starts
    // a comment.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    std::string_view rest = line;
    Step step;
    step.line = line_number;
    if (NextWord(rest) != "at") return fail(line_number, "a step starts with \"at SECONDS\"", line);
    const std::string_view time_word = NextWord(rest);
    const std::optional<double> at = ParseNumber(time_word);
    if (!at || *at < 0.0) return fail(line_number, "the time is not a number of seconds, 0 or more", line);
    // Equal times are allowed and run in file order. RunDue depends on this ordering, since it
    // stops at the first step that is not yet due.
    if (*at < last_time) return fail(line_number, "the time goes back before the previous step's", line);
    step.at = last_time = *at;

    const std::string_view verb = NextWord(rest);
    if (verb == "type") {
      step.kind = Step::Kind::Type;
      step.name = std::string(NextWord(rest));
      if (step.name.empty()) return fail(line_number, "\"type\" needs an input field name and a text", line);
      // The text is the rest of the line after one separating space, so it may hold spaces.
      if (!rest.empty()) rest.remove_prefix(1);
      // Spaces between words are kept, those at the ends are not. With nothing after the name the
      // text is "", which empties the field.
      step.text = std::string(Trim(rest));
    } else if (verb == "click") {
      step.kind = Step::Kind::Click;
      step.name = std::string(NextWord(rest));
      if (step.name.empty()) return fail(line_number, "\"click\" needs a handler or object name", line);
    } else if (verb == "key") {
      step.kind = Step::Kind::Key;
      const std::optional<Key> key = Input::KeyFromName(NextWord(rest));
      if (!key) return fail(line_number, "\"key\" takes Escape, End, Return, KeypadEnter, Space, Backspace, Tab, Up, Down, Left or Right", line);
      step.key = *key;
    } else if (verb == "hold") {
      step.kind = Step::Kind::Hold;
      const std::optional<Vector2> point = ParseScreenPoint(NextWord(rest), screen);
      if (!point) {
        return fail(line_number,
                    "\"hold\" takes a screen point X,Y in pixels inside " + std::to_string(static_cast<int>(screen.x)) +
                        " x " + std::to_string(static_cast<int>(screen.y)),
                    line);
      }
      step.point = *point;
    } else if (verb == "release") {
      step.kind = Step::Kind::Release;
    } else if (verb == "wheel") {
      step.kind = Step::Kind::Wheel;
      const std::optional<Vector2> point = ParseScreenPoint(NextWord(rest), screen);
      const std::optional<double> notches = ParseNumber(NextWord(rest));
      // A turn of more notches than a wheel gives in one frame is a mistyped number.
      if (!point || !notches || *notches == 0.0 || std::fabs(*notches) > kMostNotches) {
        return fail(line_number,
                    "\"wheel\" takes a screen point X,Y in pixels inside " + std::to_string(static_cast<int>(screen.x)) +
                        " x " + std::to_string(static_cast<int>(screen.y)) + " and a number of notches, not 0, from -" +
                        std::to_string(kMostNotches) + " to " + std::to_string(kMostNotches),
                    line);
      }
      step.point = *point;
      step.notches = static_cast<float>(*notches);
    } else {
      return fail(line_number, "the step is none of type, click, key, hold, release, wheel", line);
    }
    // A "type" step is exempt because its text is copied from `rest` without being consumed. For
    // the others this means a name is a single word: "click Save Game" is refused.
    if (step.kind != Step::Kind::Type && !Trim(rest).empty()) {
      return fail(line_number, "unexpected text after the step", line);
    }
    script.steps_.push_back(std::move(step));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error, Vector2 screen) {
  const BoundedFile::Result read = BoundedFile::Read(file, kMaxFileBytes);
  if (!read) {
    if (error) *error = "the script file " + file.string() + " " + read.problem;
    return std::nullopt;
  }
  return Parse(read.text, error, screen);
}

// Two full walks, so a handler name found anywhere wins over an object name met earlier in the
// scene. On one object the button is tried before the toggle, and an inactive or disabled button
// lets the toggle be taken.
InputScript::ClickTarget InputScript::FindClickTarget(const Engine& engine, std::string_view name) {
  ClickTarget target;
  auto usable = [](const Component* c) { return c && c->isActiveAndEnabled(); };
  WalkScenes(engine, [&](GameObject& o) {
    Button* b = o.GetComponent<Button>();
    Toggle* t = o.GetComponent<Toggle>();
    if (usable(b) && b->HasHandler(name)) target.button = b;
    else if (usable(t) && t->onValueChanged.Has(name)) target.toggle = t;
    return target.button || target.toggle;
  });
  if (target.button || target.toggle) return target;
  WalkScenes(engine, [&](GameObject& o) {
    // An object of the right name without a usable button or toggle does not end the search; a
    // later one with the same name can still match.
    if (o.name() != name) return false;
    Button* b = o.GetComponent<Button>();
    Toggle* t = o.GetComponent<Toggle>();
    if (usable(b)) target.button = b;
    else if (usable(t)) target.toggle = t;
    return target.button || target.toggle;
  });
  return target;
}

InputField* InputScript::FindInputField(const Engine& engine, std::string_view name) {
  InputField* found = nullptr;
  WalkScenes(engine, [&](GameObject& o) {
    InputField* f = o.name() == name ? o.GetComponent<InputField>() : nullptr;
    if (f && f->isActiveAndEnabled()) found = f;
    return found != nullptr;
  });
  return found;
}

bool InputScript::RunDue(Engine& engine, double now) {
  if (failed()) return false;
  // Several steps can run in one call: with steps at 0.2 and 0.5 and `now` at 0.6, both do. The
  // slack lets a step at 0.3 run when `now` is 0.2999995.
  while (next_ < steps_.size() && steps_[next_].at <= now + kTimeSlack) {
    // The cursor moves before the step runs, so a failed step is never tried again, and finished()
    // can be true for a script whose last step failed.
    const Step& step = steps_[next_++];
    if (!Run(engine, step)) return false;
  }
  return true;
}

bool InputScript::Run(Engine& engine, const Step& step) {
  const std::string where = "script line " + std::to_string(step.line) + ": ";
  switch (step.kind) {
    case Step::Kind::Type: {
      InputField* field = FindInputField(engine, step.name);
      if (!field) {
        error_ = where + "no active input field named " + Quoted(step.name);
        return false;
      }
      field->ReplaceAndEndEdit(step.text);
      return true;
    }
    case Step::Kind::Click: {
      const ClickTarget target = FindClickTarget(engine, step.name);
      if (!target.button && !target.toggle) {
        error_ = where + "no active button bound to " + Quoted(step.name) + " and no active object of that name with a button";
        return false;
      }
      const bool clicked = target.button ? target.button->Click() : target.toggle->Click();
      // A click that does nothing is only a warning and the script goes on; a name that matches
      // nothing is an error and ends it.
      if (!clicked) Log::Warning(where + Quoted(step.name) + " is not interactable; the click did nothing");
      return true;
    }
    case Step::Kind::Key:
      engine.input().PressKey(step.key);
      // Released at once, yet the next frame still sees the key as down and held, because Input
      // remembers a press since the last BeginFrame. Two steps for the same key in one frame show
      // as a single GetKeyDown.
      engine.input().ReleaseKey(step.key);
      return true;
    case Step::Kind::Hold:
      // A "hold" while already holding drags the pointer to the new point and keeps the original
      // press.
      if (holding_) {
        engine.input().PointerMove(Input::kMouse, step.point);
      } else {
        engine.input().PointerDown(Input::kMouse, step.point);
      }
      holding_ = true;
      held_at_ = step.point;
      return true;
    case Step::Kind::Release:
      // The pointer goes up where it was last held, and a "release" with nothing held does
      // nothing.
      if (holding_) engine.input().PointerUp(Input::kMouse, held_at_);
      holding_ = false;
      return true;
    case Step::Kind::Wheel:
      // The wheel turns over what lies under the mouse; a held pointer moves (drags) there.
      engine.input().PointerMove(Input::kMouse, step.point);
      // Keeps a later "release" at the place the drag reached: hold 100,100, then wheel 200,100,
      // releases at 200,100.
      if (holding_) held_at_ = step.point;
      engine.input().Scroll({0.0f, step.notches});
      return true;
  }
  return true;
}

}  // namespace engine
