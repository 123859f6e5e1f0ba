/*
 * Feeds RedactSecrets the kinds of text a log line may carry (JSON, form bodies, URLs, header
 * blocks and mixtures of them) and checks that the value after a secret name becomes *** while its
 * surroundings stay as they were. Tests that compare the whole returned string also catch a lost
 * or added byte. URL-encoded inputs are built with Http::UrlEncode and read back through
 * FormDecode, so those checks look at decoded values. The last test asks IsSecretName about single
 * names.
 */
#include "engine/redaction.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/http.h"
#include "engine/json.h"

namespace {

using engine::RedactSecrets;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Percent-decoding as a server would do it, to read back a redacted form field.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // stoi reads two hex digits, so %7B gives 0x7B, an opening brace. It throws when they hold
      // no hex number, so the text must be properly encoded. A percent sign with fewer than two
      // characters after it fails the size test above and is copied as it is.
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      // Together with the loop's own ++i this steps over all three characters of the escape.
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Pass sits one level down, inside data, so nested objects have to be searched. Its value occurs
// nowhere else in the envelope, which lets a plain search for the word show a leak.
constexpr std::string_view kEnvelope =
    R"({"method":"login","Version":170,"DeviceID":"dev-42","Platform":"Android","FromStore":"Google",)"
    R"("data":{"UserName":"a","Pass":"secret","UserType":"user","TypeLogin":"game"}})";

TEST(Redaction, EnvelopeKeepsEverythingButThePassword) {
  EXPECT_EQ(RedactSecrets(kEnvelope),
            R"({"method":"login","Version":170,"DeviceID":"dev-42","Platform":"Android","FromStore":"Google",)"
            R"("data":{"UserName":"a","Pass":"***","UserType":"user","TypeLogin":"game"}})");
}

TEST(Redaction, UrlEncodedFormBodyWithEmbeddedJson) {
  for (const char* space_as : {"%20", "+"}) {
    SCOPED_TRACE(space_as);
    // The added space gives the encoded text a last escape of three characters, which the next
    // line swaps for each spelling of a space in turn. Were it encoded as a single +, the replace
    // would also eat the end of the JSON.
    std::string encoded = engine::Http::UrlEncode(std::string(kEnvelope) + " ");
    encoded.replace(encoded.size() - 3, 3, space_as);
    const std::string body = "jsonString=" + encoded + "&other=x%20y";
    const std::string line = RedactSecrets(body);
    EXPECT_FALSE(Contains(line, "secret"));
    ASSERT_TRUE(line.starts_with("jsonString="));
    EXPECT_TRUE(line.ends_with("&other=x%20y"));
    // The prefix jsonString= is 11 characters long, and the first bare & ends the field.
    const std::string field = line.substr(11, line.find('&') - 11);
    // Parsing shows that the mask left well-formed JSON, which a search for the missing password
    // could not tell.
    const auto json = engine::Json::Parse(FormDecode(field));
    ASSERT_TRUE(json) << FormDecode(field);
    EXPECT_EQ(json->Get("data").GetText("Pass"), "***");
    EXPECT_EQ(json->Get("data").GetText("UserName"), "a");
    EXPECT_EQ(json->GetText("DeviceID"), "dev-42");
  }
}

TEST(Redaction, HeaderBlockHidesCookiesAndKeepsTheRest) {
  // The mask must stop at each line's CRLF: the path attribute goes with the cookie, but the next
  // header and the closing blank line stay.
  const std::string block =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: ASP.NET_SessionId=abc123; path=/\r\n"
      "SET-COOKIE: second=zzz\r\ncookie: mine=777\r\nContent-Length: 12\r\n\r\n";
  EXPECT_EQ(RedactSecrets(block),
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: ***\r\n"
            "SET-COOKIE: ***\r\ncookie: ***\r\nContent-Length: 12\r\n\r\n");
  // Inside a longer line the value runs to its end.
  EXPECT_EQ(RedactSecrets("WWW! responseHeaders: Set-Cookie: ASP=1; path=/"), "WWW! responseHeaders: Set-Cookie: ***");
}

TEST(Redaction, CardServiceQueryKeepsNonSecretParameters) {
  // The secret values end at different marks: pin and serial at &, sign at #, so the fragment
  // survives.
  const std::string url =
      "https://card.example/api?RequestID=110&pin=123456789&serial=987654321&provider=VMS&product_id=7"
      "&sign=0cc175b9c0f1b6a831c399e269772661#frag";
  EXPECT_EQ(RedactSecrets(url),
            "https://card.example/api?RequestID=110&pin=***&serial=***&provider=VMS&product_id=7&sign=***#frag");
}

TEST(Redaction, EverySecretNameLosesItsValueWhateverItsKind) {
  const char* names[] = {"Pass",
                         "Password",
                         "PassOld",
                         "PassNew",
                         "NewPass",
                         "OldPass",
                         "NewwPass",
                         "PIN",
                         "Pin",
                         "Serial",
                         "CardPin",
                         "CardSerial",
                         "pin_card",
                         "card_serial",
                         "Cookie",
                         "Set-Cookie",
                         "SessionID",
                         "LoginID",
                         "merchant_password",
                         "merchant_id",
                         "merchant_account",
                         "key",
                         "sign",
                         "PASSWORD",
                         "sessionid",
                         "loginId"};
  // Numbers, true, objects, arrays and the empty string all turn into the same quoted mask, so
  // neither kind nor length shows. The second value holds an escaped quote; a scan that stopped
  // there would leave the rest of the value in the line.
  const char* values[] = {R"("s3cr3t")",           R"("s3\"cr\\3t")", "424242", "-424242.5",
                          R"({"inner":"s3cr3t"})", R"(["s3cr3t",1])", "true",   R"("")"};
  for (const char* name : names) {
    for (const char* value : values) {
      // UserName and Score mark where the masked stretch begins and ends. Taking the comma inside
      // the array for the end of the value, for example, would leave part of it before Score.
      const std::string text = std::string(R"({"UserName":"u1",")") + name + R"(": )" + value + R"(,"Score":"5"})";
      SCOPED_TRACE(text);
      const std::string line = RedactSecrets(text);
      EXPECT_EQ(line, std::string(R"({"UserName":"u1",")") + name + R"(": "***","Score":"5"})");
    }
    // The same name as a form field, a query parameter and a header.
    SCOPED_TRACE(name);
    // %26 is an encoded ampersand and so part of the value; only the bare & before Score ends it.
    EXPECT_EQ(RedactSecrets(std::string("UserName=u1&") + name + "=s3cr3t%26x&Score=5"),
              std::string("UserName=u1&") + name + "=***&Score=5");
    EXPECT_EQ(RedactSecrets(std::string("/x?") + name + "=s3cr3t"), std::string("/x?") + name + "=***");
    EXPECT_EQ(RedactSecrets(std::string("a: 1\n") + name + ": s3cr3t\nb: 2"),
              std::string("a: 1\n") + name + ": ***\nb: 2");
  }
}

TEST(Redaction, LoginReplyAndCardReplyFixtures) {
  const std::string login =
      R"({"ResponseCode":"0","UserName":"a","UserType":"user","Score":"100","LoginID":"98765","SessionID":"5555",)"
      R"("merchant_id":"m-1","merchant_account":"acc@x","merchant_password":"mp!","func":"charge","SpinCount":"3"})";
  const std::string redacted_login = RedactSecrets(login);
  for (const char* secret : {"98765", "5555", "m-1", "acc@x", "mp!"})
    EXPECT_FALSE(Contains(redacted_login, secret)) << secret;
  for (const char* kept : {R"("Score":"100")", R"("func":"charge")", R"("SpinCount":"3")", R"("UserType":"user")"}) {
    EXPECT_TRUE(Contains(redacted_login, kept)) << kept;
  }
  // The = signs closing both card values lie inside JSON strings and must go with them, while
  // Score has to stay an unquoted 7.
  const std::string card =
      R"({"ResponseCode":"0","CardType":"VMS","CardAmount":"50000","CardPin":"QUJDRA==","CardSerial":"RUZHSA==","Score":7})";
  EXPECT_EQ(
      RedactSecrets(card),
      R"({"ResponseCode":"0","CardType":"VMS","CardAmount":"50000","CardPin":"***","CardSerial":"***","Score":7})");
}

TEST(Redaction, SecretsInsideEmbeddedTextAreFound) {
  // The card-exchange message, should it ever reach a log line.
  EXPECT_EQ(RedactSecrets("Đổi thẻ thành công\nLoai thẻ:VMS\nMệnh Giá:50000\nSố Pin:123456\nSố CardSerial:987654"),
            "Đổi thẻ thành công\nLoai thẻ:VMS\nMệnh Giá:50000\nSố Pin:***\nSố CardSerial:***");
  // JSON held in a JSON string.
  EXPECT_EQ(RedactSecrets(R"({"LogInfo":"{\"Pass\":\"x1\",\"UserName\":\"y\"}"})"),
            R"({"LogInfo":"{\"Pass\":\"***\",\"UserName\":\"y\"}"})");
  // A URL held in a JSON string.
  EXPECT_EQ(RedactSecrets(R"({"url":"https://h/c?RequestID=110&pin=1234"})"),
            R"({"url":"https://h/c?RequestID=110&pin=***"})");
  // A name written with escapes is still the name.
  EXPECT_EQ(RedactSecrets(R"({"P\u0061ss":"x1"})"), R"({"P\u0061ss":"***"})");
  // Pretty-printed JSON.
  EXPECT_EQ(RedactSecrets("{\n  \"Pass\" :\n    \"x1\",\n  \"a\": 1\n}"),
            "{\n  \"Pass\" :\n    \"***\",\n  \"a\": 1\n}");
  // JSON after a prefix on a log line.
  EXPECT_EQ(RedactSecrets(R"(reply 102: {"ResponseCode":"0","LoginID":12})"),
            R"(reply 102: {"ResponseCode":"0","LoginID":"***"})");
  // A doubly URL-encoded field.
  const std::string inner = "Pass=x1&UserName=y";
  // The second call encodes the percent signs of the first, so %3D turns into %253D. Below,
  // substr(6) skips outer= and two FormDecode calls undo the two layers.
  const std::string twice = "outer=" + engine::Http::UrlEncode(engine::Http::UrlEncode(inner));
  const std::string line = RedactSecrets(twice);
  EXPECT_FALSE(Contains(FormDecode(FormDecode(line.substr(6))), "x1")) << line;
  // The mask has to stop at the separator after Pass although that, too, is encoded twice.
  EXPECT_TRUE(Contains(FormDecode(FormDecode(line.substr(6))), "UserName=y")) << line;
}

TEST(Redaction, CutShortLinesLeakNothing) {
  // Each secret breaks off with no closing quote, brace or separator after it. With no end to
  // find, the mask must cover the remainder of the text; giving up on malformed JSON would print
  // the secret.
  const char* lines[] = {
      R"({"data":{"UserName":"a","Pass":"secr)",
      R"({"data":{"UserName":"a","Pass":{"x":["secr)",
      R"({"data":{"UserName":"a","Pass":secr)",
      R"(jsonString=%7B%22Pass%22%3A%22secr)",
      "Cookie: secr",
      R"(say "hi Pass=secr)",
  };
  for (const char* text : lines) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Contains(RedactSecrets(text), "secr")) << RedactSecrets(text);
  }
}

TEST(Redaction, TextWithoutSecretsIsKeptByteForByte) {
  const char* texts[] = {
      "",
      R"({"ResponseCode":"0","Score":"1000","SpinCount":"2","Passport":"p","keyboard":"k","signal":1,"pinned":true})",
      "SpinCount=3&keyboard=k&Passport=p&signature=s&x=%41%zz",
      "encoded bare: UserName%3Dy%26Score%3D5 100%",
      "Tạo tài khoản mới thành công! \"không\" có bí mật",
      R"({"a":"unbalanced}]"}]] "stray \u12)",
      "Content-Type: application/json\r\nContent-Length: 3\r\n",
      "00|12345|a@b|111111111111|222222222222222|VMS",  // positional: the caller must not log it
      R"({"Message":"key words: Pass, PIN and sign appear here only as text"})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RedactSecrets(text), text);
  }
}

// The whole name has to match: Passport, keys and Cookies fail for their extra letters, and "pass
// " for its trailing space, so a caller must trim a name before asking.
TEST(Redaction, IsSecretNameIgnoresCaseButNotSpelling) {
  for (const char* name : {"pass", "PASS", "Set-Cookie", "set-cookie", "Merchant_Password", "KEY", "sign"}) {
    EXPECT_TRUE(engine::IsSecretName(name)) << name;
  }
  for (const char* name : {"", "Passport", "SpinCount", "keys", "signature", "pass ", "UserName", "Cookies"}) {
    EXPECT_FALSE(engine::IsSecretName(name)) << name;
  }
}

}  // namespace
