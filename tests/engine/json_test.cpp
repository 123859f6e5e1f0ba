/*
 * Fixes the behaviour of engine::Json: strict parsing into an optional, member reads that cope
 * with missing names, and values built in memory and written out as compact text. The tests parse
 * a literal or build a value with Set and Append, then compare the exact text of Dump, so member
 * order and escaping are checked along with the content. A read that finds nothing gives an empty
 * text, a null Json or nullopt. Get and At hand out copies, so a change reaches the parent when it
 * is stored back with Set.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Json;

TEST(Json, GetTextAndGetJsonTextByKindOfMember) {
  const std::optional<Json> doc =
      Json::Parse(R"({"s":"abc","n":12,"neg":-7,"f":1.5,"t":true,"no":false,"nul":null,)"
                  R"("obj":{"b":1,"a":"x"},"arr":[1,"2",{"c":[]}],"esc":"q\"b\\s\/n\n\tu\u0001",)"
                  R"("vi":"Tạo tài khoản mới thành công!","uesc":"\u0110\u00e3 c\u00f3","empty":"","digits":"0012"})");
  // The reads below go through the optional, which must not be dereferenced when empty, so a
  // failed parse has to end the test here.
  ASSERT_TRUE(doc);
  struct Case {
    const char* key;
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"s", "abc", "\"abc\""},
      {"n", "12", "12"},
      {"neg", "-7", "-7"},
      {"f", "1.5", "1.5"},
      {"t", "true", "true"},
      {"no", "false", "false"},
      {"nul", "", "null"},
      {"obj", R"({"b":1,"a":"x"})", R"({"b":1,"a":"x"})"},
      {"arr", R"([1,"2",{"c":[]}])", R"([1,"2",{"c":[]}])"},
      {"esc", "q\"b\\s/n\n\tu\x01", R"("q\"b\\s/n\n\tu\u0001")"},
      {"vi", "Tạo tài khoản mới thành công!", "\"Tạo tài khoản mới thành công!\""},
      {"uesc", "Đã có", "\"Đã có\""},
      {"empty", "", "\"\""},
      {"digits", "0012", "\"0012\""},
      {"missing", "", ""},
      {"S", "", ""},  // names are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(doc->GetText(c.key), c.text);
    EXPECT_EQ(doc->GetJsonText(c.key), c.json);
  }
  // Get gives a null Json both for a stored null and for a missing name, so Has is what tells them
  // apart.
  EXPECT_TRUE(doc->Has("nul"));
  EXPECT_FALSE(doc->Has("missing"));
  EXPECT_TRUE(doc->Get("missing").isNull());
  EXPECT_EQ(doc->Get("obj").GetText("a"), "x");
  EXPECT_TRUE(doc->Get("arr").isArray());
}

TEST(Json, MembersOfSomethingThatIsNotAnObjectReadAsMissing) {
  // The key "0" would be a valid index into [1,2]. The reads must still treat it as a member name
  // and find nothing.
  for (const char* text : {"[1,2]", "\"a\"", "12", "null"}) {
    SCOPED_TRACE(text);
    const std::optional<Json> doc = Json::Parse(text);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->Has("0"));
    EXPECT_EQ(doc->GetText("0"), "");
    EXPECT_EQ(doc->GetJsonText("0"), "");
    EXPECT_FALSE(doc->GetInt32("0"));
    EXPECT_TRUE(doc->Get("0").isNull());
  }
}

TEST(Json, ParseInt32IsStrictDecimal) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // The limits are tested one step to either side: 2147483647 passes and 2147483648 does not.
  // 4294967296 is 2^32, which would wrap to 0 in 32 bits and look like a good result. Leading
  // zeros are accepted and do not count towards overflow, so the long zero-padded row still gives
  // kMax. Signs other than one leading minus, blanks, fractions, exponents and digits outside
  // ASCII give nullopt.
  const Case cases[] = {
      {"123", 123},
      {"0", 0},
      {"-0", 0},
      {"-5", -5},
      {"007", 7},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999999999999999999", std::nullopt},  // would overflow any accumulator
      {"000000000000000000002147483647", kMax},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1\n", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x1A", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"12a", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // ARABIC-INDIC DIGIT ONE
      {"１", std::nullopt},        // FULLWIDTH DIGIT ONE
  };
  for (const Case& c : cases) {
    // The added quotes make leading and trailing blanks, and the empty text, visible in a failure
    // message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(Json::ParseInt32(c.text), c.value);
  }
}

TEST(Json, GetInt32ReadsNumbersAndNumberTexts) {
  const std::optional<Json> doc = Json::Parse(
      R"({"n":12,"s":"12","neg":"-3","f":12.0,"b":true,"word":"abc","big":3000000000,"space":" 5","obj":{"a":1}})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->GetInt32("n"), 12);
  EXPECT_EQ(doc->GetInt32("s"), 12);
  EXPECT_EQ(doc->GetInt32("neg"), -3);
  // A number text follows the strict rules of ParseInt32, so " 5" fails. Real numbers are held to
  // them too: 12.0 is refused although its value is whole, 3000000000 is above 2147483647, and
  // true does not count as 1.
  for (const char* key : {"f", "b", "word", "big", "space", "obj", "missing"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(doc->GetInt32(key), std::nullopt);
  }
}

TEST(Json, DumpKeepsInsertionOrderAndEscapes) {
  Json data;
  data.Set("UserName", "nguyễn \"a\"\\b");
  data.Set("Pass", std::string("p&=+%"));
  Json envelope;
  envelope.Set("method", "login");
  envelope.Set("Version", 170);
  envelope.Set("DeviceID", std::string_view("dev-1"));
  envelope.Set("Platform", "Android");
  envelope.Set("FromStore", "Google");
  envelope.Set("data", data);
  // The output has no blanks between tokens, and letters outside ASCII are written as they are.
  // Quotes and backslashes are escaped, while & = + % pass unchanged because they mean nothing in
  // JSON.
  EXPECT_EQ(envelope.Dump(),
            R"({"method":"login","Version":170,"DeviceID":"dev-1","Platform":"Android","FromStore":"Google",)"
            R"("data":{"UserName":"nguyễn \"a\"\\b","Pass":"p&=+%"}})");
  // Setting an existing member keeps its place.
  envelope.Set("Version", 171);
  EXPECT_EQ(envelope.Keys(),
            (std::vector<std::string>{"method", "Version", "DeviceID", "Platform", "FromStore", "data"}));
  EXPECT_EQ(envelope.GetText("Version"), "171");
  // A parsed text comes back in its own order, not sorted.
  const char* text = R"({"z":1,"a":{"y":"2","b":[3,"4"]},"m":null})";
  ASSERT_TRUE(Json::Parse(text));
  EXPECT_EQ(Json::Parse(text)->Dump(), text);
}

TEST(Json, DumpOfControlCharactersAndBadUtf8NeverThrows) {
  Json j;
  j.Set("ctl", std::string_view("a\x01\x1f\n\r\t\b\f", 8));
  // The bytes 0xff and 0xfe cannot occur in UTF-8. Dump writes U+FFFD (EF BF BD) for each of them,
  // which keeps its output parseable.
  j.Set("bad", std::string_view("ok\xff\xfe", 4));
  std::string dumped;
  ASSERT_NO_THROW(dumped = j.Dump());
  EXPECT_EQ(dumped, "{\"ctl\":\"a\\u0001\\u001f\\n\\r\\t\\b\\f\",\"bad\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  // What Dump writes parses back.
  EXPECT_TRUE(Json::Parse(dumped));
}

TEST(Json, SetStoresEachKindOfValue) {
  Json j;
  // By the conversion rules of C++ a literal prefers a bool parameter to a string class, so the
  // quoted "7" in the result shows that text does not end up as true.
  j.Set("str", "7");
  j.Set("int", 7);
  // This is -(2^53 + 1), which a double cannot hold. Its exact return shows that integers do not
  // pass through floating point; the next value likewise exceeds the signed 64-bit range.
  j.Set("i64", std::int64_t{-9007199254740993});
  j.Set("u64", std::numeric_limits<std::uint64_t>::max());
  j.Set("unsigned", 7u);
  j.Set("ll", -3LL);
  j.Set("flag", true);
  // A null pointer is stored as an empty string, not as a JSON null.
  j.Set("null_text", static_cast<const char*>(nullptr));
  j.Set("obj", Json::Object());
  EXPECT_EQ(j.Dump(), R"({"str":"7","int":7,"i64":-9007199254740993,"u64":18446744073709551615,"unsigned":7,"ll":-3,)"
                      R"("flag":true,"null_text":"","obj":{}})");
  EXPECT_EQ(j.GetJsonText("str"), "\"7\"");
  EXPECT_EQ(j.GetJsonText("int"), "7");
  // A Json can be stored into itself: the value is copied first.
  Json self;
  self.Set("a", 1);
  self.Set("self", self);
  EXPECT_EQ(self.Dump(), R"({"a":1,"self":{"a":1}})");
}

TEST(Json, SetOnNullBuildsAnObjectAndOnOtherKindsDoesNothing) {
  // A missing member reads as null, and Set turns that null into an object. It is a separate
  // value: the object it came from is not changed.
  Json missing = Json::Object().Get("data");
  ASSERT_TRUE(missing.isNull());
  missing.Set("k", "v");
  EXPECT_EQ(missing.Dump(), R"({"k":"v"})");

  Json array = Json::Array();
  array.Set("k", "v");
  EXPECT_EQ(array.Dump(), "[]");
  Json text = Json::String("x");
  text.Set("k", 1);
  EXPECT_EQ(text.Dump(), "\"x\"");
}

TEST(Json, GetAndAtHandBackCopies) {
  std::optional<Json> doc = Json::Parse(R"({"data":{"Score":"1"},"list":[{"a":1}]})");
  ASSERT_TRUE(doc);
  Json data = doc->Get("data");
  data.Set("Score", "2");
  // At returns a copy of a copy here, so setting "a" on it leaves the list inside doc at 1.
  Json first = doc->Get("list").At(0);
  first.Set("a", 2);
  EXPECT_EQ(doc->Dump(), R"({"data":{"Score":"1"},"list":[{"a":1}]})");
  doc->Set("data", data);
  EXPECT_EQ(doc->GetText("data"), R"({"Score":"2"})");
}

TEST(Json, ArraysAppendRemoveAndStayInBounds) {
  Json list = Json::Array();
  list.Append(Json::String("a"));
  list.Append(Json::Number(2));
  Json record;
  record.Set("UserName", "b");
  list.Append(record);
  list.Append(Json::Bool(false));
  list.Append(Json::Null());
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list.Dump(), R"(["a",2,{"UserName":"b"},false,null])");
  EXPECT_EQ(list.At(2).GetText("UserName"), "b");
  EXPECT_TRUE(list.At(5).isNull());
  // With the largest index, a bounds check written as index + 1 <= size would wrap to 0 and let it
  // through.
  EXPECT_TRUE(list.At(std::numeric_limits<std::size_t>::max()).isNull());

  list.RemoveAt(0);
  EXPECT_EQ(list.Dump(), R"([2,{"UserName":"b"},false,null])");
  // Four elements are left, so index 3 is the last one, the null. The same call again finds three
  // elements and changes nothing.
  list.RemoveAt(3);
  list.RemoveAt(3);  // now past the end: nothing
  list.RemoveAt(std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(list.Dump(), R"([2,{"UserName":"b"},false])");
  while (list.size() > 0) list.RemoveAt(0);
  EXPECT_EQ(list.Dump(), "[]");
  list.RemoveAt(0);
  EXPECT_EQ(list.Dump(), "[]");

  // A null value becomes an array on its first Append; an object ignores Append.
  Json fresh = Json::Null();
  fresh.Append(Json::Number(1));
  EXPECT_EQ(fresh.Dump(), "[1]");
  Json object;
  object.Append(Json::Number(1));
  EXPECT_EQ(object.Dump(), "{}");
  EXPECT_EQ(object.size(), 0u);
  EXPECT_TRUE(object.At(0).isNull());
  // size() of an object counts its members; of a scalar, 0.
  object.Set("a", 1);
  EXPECT_EQ(object.size(), 1u);
  EXPECT_EQ(Json::String("abc").size(), 0u);
}

TEST(Json, ParseFailuresGiveNullopt) {
  const std::string deep_ok = std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']');
  const std::string too_deep = std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']');
  // Besides broken syntax, the list holds texts that lenient parsers accept: a trailing comma,
  // single quotes, a leading zero, NaN, a raw line break in a string, and extra text after a
  // complete value. The two entries with an explicit length contain a NUL byte, which must count
  // as trailing text and not as the end of the input.
  const std::string bad[] = {
      "",
      "   ",
      "{",
      R"({"ResponseCode":"0","Score":)",
      R"({"a":1,})",
      R"({"a":1}})",
      R"({"a":1} trailing)",
      "garbage",
      "<html>502 Bad Gateway</html>",
      "{'a':1}",
      "[1,2",
      R"({"a":"unterminated})",
      "\"\xff\"",
      R"({"a":01})",
      R"({"a":NaN})",
      "{\"a\":\"line\nbreak\"}",
      std::string("{\"a\":1}\0", 8),
      std::string("{\"a\":1}\0{\"b\":", 13),
      too_deep,
  };
  for (const std::string& text : bad) {
    // Cut to 40 bytes, because the nesting entry can be very long.
    SCOPED_TRACE(text.substr(0, 40));
    std::optional<Json> parsed;
    ASSERT_NO_THROW(parsed = Json::Parse(text));
    EXPECT_FALSE(parsed);
  }
  // Nesting up to the limit, even inside strings, is fine.
  EXPECT_TRUE(Json::Parse(deep_ok));
  // Brackets inside a string are not nesting, so the text refused above parses once it is quoted.
  EXPECT_TRUE(Json::Parse("\"" + too_deep + "\""));
  const std::optional<Json> scalar = Json::Parse(" 12 ");
  ASSERT_TRUE(scalar);
  EXPECT_TRUE(scalar->isNumber());
  EXPECT_EQ(scalar->Dump(), "12");
}

TEST(Json, KindsAndMovedFromValues) {
  const std::optional<Json> doc = Json::Parse(R"({"s":"a","n":1,"b":false,"z":null,"o":{},"a":[]})");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->isObject());
  EXPECT_TRUE(doc->Get("s").isString());
  EXPECT_TRUE(doc->Get("n").isNumber());
  EXPECT_TRUE(doc->Get("b").isBool());
  EXPECT_TRUE(doc->Get("z").isNull());
  EXPECT_TRUE(doc->Get("o").isObject());
  EXPECT_TRUE(doc->Get("a").isArray());
  EXPECT_TRUE(Json().isObject());
  EXPECT_EQ(Json().Dump(), "{}");

  Json a;
  a.Set("k", 1);
  Json b = std::move(a);
  EXPECT_EQ(b.Dump(), R"({"k":1})");
  // A moved-from value reads as null and can be built on again.
  EXPECT_EQ(a.Dump(), "null");  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.GetText("k"), "");
  a.Set("x", 2);
  EXPECT_EQ(a.Dump(), R"({"x":2})");
  // The copy is independent: removing "k" from it leaves b whole, and removing an absent name does
  // nothing.
  Json copy = b;
  copy.Remove("k");
  copy.Remove("absent");
  EXPECT_EQ(copy.Dump(), "{}");
  EXPECT_EQ(b.Dump(), R"({"k":1})");
}

}  // namespace
