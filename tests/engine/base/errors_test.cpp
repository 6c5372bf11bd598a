/*
 * Checks how an error code and its accompanying texts turn into a full message, a one-line form
 * and separately readable parameters. Most tests raise the error through Catch, which returns the
 * exception for inspection. Raising also stores the error as the last one of the current thread,
 * and the GetLastEngineErrorCode and GetEngineErrorParam checks read that stored state, so they
 * have to follow a raise on the same thread.
 */
#include "engine/base/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace engine {
namespace {

// Raises the error and returns a copy of the exception, which stays usable after the handler ends.
// The system error travels through errno, so it is set immediately before the call, where no other
// library call can overwrite it. If nothing is thrown, the test is marked as failed and a
// placeholder with code 0 satisfies the return type.
EEngineError Catch(TEngineErrorCode code, const TEngineErrorTexts& texts, int os_error = 0) {
  try {
    errno = os_error;
    SignalEngineError(code, texts);
  } catch (const EEngineError& e) {
    return e;
  }
  ADD_FAILURE() << "SignalEngineError returned";
  return EEngineError(0);
}

// One raise and its expected text. The first table using it expects the message with prefix and
// code, the second only the sentence. Names not set in texts stay empty.
struct MessageCase {
  TEngineErrorCode code;
  TEngineErrorTexts texts;
  int os_error;
  const char* message;
};

TEST(EngineErrors, MessagesFillPlaceholdersInTheTablesOrder) {
  // Two kinds of entry need care: a text the sentence has no place for is ignored, as with the
  // table given to ENGINE_NOTINITIALIZED, and a code without a sentence of its own, such as 12345,
  // gets the general one.
  const MessageCase cases[] = {
      {ENGINE_OSUNKNOWN, {.table = "Matriculas"}, 87,
       "Table Engine Error # 11047 An unknown operating system error 87 occurred with the table 'Matriculas'"},
      {ENGINE_KEYVIOL, {.table = "T", .index = "IKM"}, 0,
       "Table Engine Error # 9729 Duplicate key found in the index 'IKM' of the table 'T'"},
      {ENGINE_INVALIDIDXDESC, {.table = "T", .field = "3", .index = "I"}, 0,
       "Table Engine Error # 10023 Invalid field number '3' specified in the index 'I' for the table 'T'"},
      {ENGINE_REMOTENOTAUTH, {.server = "srv", .user = "ana", .database = "DbGarvento"}, 0,
       "Table Engine Error # 11288 The user 'ana' is not authorized to perform this operation with the database "
       "'DbGarvento' on the database server at 'srv'"},
      {ENGINE_INVALIDFILTER, {.table = "T", .detail = "bad"}, 0,
       "Table Engine Error # 10051 Filter error for the table 'T' - bad"},
      {ENGINE_REMOTECALLBACK, {}, 0, "Table Engine Error # 11284 An unknown error occurred"},
      {12345, {}, 0, "Table Engine Error # 12345 An unknown error occurred"},
      {ENGINE_NOTINITIALIZED, {.table = "x"}, 0, "Table Engine Error # 10758 The database engine is not initialized"},
  };
  for (const auto& c : cases) {
    EEngineError e = Catch(c.code, c.texts, c.os_error);
    EXPECT_STREQ(e.what(), c.message) << c.code;
    EXPECT_EQ(e.ErrorCode(), c.code);
    EXPECT_EQ(GetLastEngineErrorCode(), c.code);
  }
}

// An empty name never shows as '': the primary index is named so, any
// other empty name leaves the sentence with the words leading to it.
TEST(EngineErrors, EmptyNamesAreLeftOutOfTheSentence) {
  // How much disappears depends on the sentence: a missing table takes "of the table" with it, but
  // a missing user leaves "The user", which is the subject. For ENGINE_INVALIDFILTER the table and
  // the detail drop out independently, so each is tried alone.
  const MessageCase cases[] = {
      {ENGINE_KEYVIOL, {.table = "T"}, 0, "Duplicate key found in the primary index of the table 'T'"},
      {ENGINE_KEYVIOL, {}, 0, "Duplicate key found in the primary index"},
      {ENGINE_INVALIDKEY, {.table = "T"}, 0, "Invalid key size specified in the primary index for the table 'T'"},
      {ENGINE_SEARCHCOLREQD, {.table = "T", .field = "F"}, 0,
       "Invalid field 'F' specified for the primary index in the table 'T'"},
      {ENGINE_INVALIDIDXDESC, {.index = "I"}, 0, "Invalid field number specified in the index 'I'"},
      {ENGINE_HEADERCORRUPT, {}, 0, "Header information corrupt"},
      {ENGINE_INVALIDBLOBOFFSET, {}, 0, "Invalid blob offset specified"},
      {ENGINE_TABLEOPEN, {}, 0, "The table is already in use"},
      {ENGINE_OSENOENT, {}, 0, "Table does not exist"},
      {ENGINE_INVALIDFILTER, {.detail = "bad"}, 0, "Filter error - bad"},
      {ENGINE_INVALIDFILTER, {.table = "T"}, 0, "Filter error for the table 'T'"},
      {ENGINE_OSUNKNOWN, {}, 5, "An unknown operating system error 5 occurred"},
      {ENGINE_REMOTECOMMLOST, {}, 0, "The connection to the database server has been lost"},
      {ENGINE_REMOTEUNKNOWN, {.server = "srv"}, 0,
       "An unknown error occurred with the connection to the database server at 'srv', please check the server log"},
      {ENGINE_REMOTENOTAUTH, {.server = "srv", .database = "Db"}, 0,
       "The user is not authorized to perform this operation with the database 'Db' on the database server at "
       "'srv'"},
      {ENGINE_SQLPARSE, {}, 0, "SQL error"},
  };
  for (const auto& c : cases) {
    EEngineError e = Catch(c.code, c.texts, c.os_error);
    // Message holds the bare sentence, while what() puts the fixed prefix and the code in front of
    // it.
    EXPECT_EQ(e.Message(), c.message) << c.code;
    EXPECT_EQ(std::string(e.what()), "Table Engine Error # " + std::to_string(c.code) + " " + c.message);
  }
}

TEST(EngineErrors, OneLineNamesTheCodeAndItsName) {
  EXPECT_EQ(EngineErrorLine(Catch(ENGINE_KEYVIOL, {.table = "T", .index = "IKM"})),
            "9729 ENGINE_KEYVIOL: Duplicate key found in the index 'IKM' of the table 'T'");
  // A code without a name leaves no gap: the colon follows the number directly.
  EXPECT_EQ(EngineErrorLine(Catch(12345, {})), "12345: An unknown error occurred");
}

TEST(EngineErrors, NamesAndParams) {
  EXPECT_EQ(GetEngineErrorName(9729), "ENGINE_KEYVIOL");
  EXPECT_EQ(GetEngineErrorName(0), "ENGINE_NONE");
  EXPECT_EQ(GetEngineErrorName(12345), "");
  EEngineError e = Catch(ENGINE_OSUNKNOWN, {.table = "T"}, 87);
  // Parameters are returned as text, so the system error 87 taken from errno comes back as "87",
  // while the exception gives it as a number.
  EXPECT_EQ(GetEngineErrorParam(7), "87");
  EXPECT_EQ(GetEngineErrorParam(9), "");
  EXPECT_EQ(GetEngineErrorParam(ERRITEM_TABLE), "T");
  EXPECT_EQ(e.OSErrorCode(), 87);
  EXPECT_EQ(e.ErrorTable(), "T");
}

TEST(EngineErrors, TextsAndMessagesAreCut) {
  // Longer than both limits: the stored table name is cut to 255 characters and the composed
  // message to 254. The message function receives only the code, so the long name reaches it
  // through the last raised error.
  const std::string long_name(300, 'a');
  EEngineError e = Catch(ENGINE_TABLEEXISTS, {.table = long_name});
  EXPECT_EQ(e.ErrorTable().size(), 255u);
  EXPECT_EQ(GetEngineErrorMessage(ENGINE_TABLEEXISTS).size(), 254u);
}

TEST(EngineErrors, OtherExceptionsMapToUnknownOsError) {
  // An exception that carries no engine code counts as an unknown system error, so callers get a
  // usable code either way; an engine exception keeps its own.
  EXPECT_EQ(EngineErrorCode(std::runtime_error("x")), ENGINE_OSUNKNOWN);
  EXPECT_EQ(EngineErrorCode(EEngineError(ENGINE_EOF)), ENGINE_EOF);
}

TEST(EngineErrors, LastErrorIsKeptPerThread) {
  Catch(ENGINE_EOF, {.table = "main"});
  // The second raise comes after the one on the main thread, and join makes sure it has finished
  // before the checks. With storage shared between threads they would find ENGINE_BOF and "other"
  // instead.
  std::thread t([] { Catch(ENGINE_BOF, {.table = "other"}); });
  t.join();
  EXPECT_EQ(GetLastEngineErrorCode(), ENGINE_EOF);
  EXPECT_EQ(GetEngineErrorParam(ERRITEM_TABLE), "main");
}

}  // namespace
}  // namespace engine
