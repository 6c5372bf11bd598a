// engsh sql: the output scripts read (header and tab-separated rows, the
// affected count, "Error CODE: message" on standard error with exit 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

class EngshSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_EQ(RunEngsh({"create", dir_.Path(), "DepoCombus", "--field", "CODIGO:autoinc", "--field",
                        "DEPOSITO:string:40", "--field", "CANTIDAD:float", "--field", "PRECIO:float", "--field",
                        "ALTA:date", "--field", "HORA:time", "--field", "ACTIVO:boolean"})
                  .status,
              0);
  }
  EngshRun Sql(const std::string& statement, std::vector<std::string> extra = {}, bool with_stderr = false) {
    std::vector<std::string> args{"sql", dir_.Path(), statement};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunEngsh(args, with_stderr);
  }

  storage_testing::TempDir dir_{"engsh_sql"};
};

TEST_F(EngshSqlTest, PrintsRowsCountsAndErrorsInTheFixedFormat) {
  const EngshRun insert = Sql("Insert Into DepoCombus (Deposito, Cantidad, Precio, Alta, Hora, Activo) "
                              "Values (:D, :C, 1.25, :F, '08:30:05', :A)",
                              {"--param", "D=string:Gasoil\tA\nB", "--param", "C=float:919.5", "--param",
                               "F=date:2024-02-29", "--param", "A=boolean:True"});
  EXPECT_EQ(insert.status, 0);
  EXPECT_EQ(insert.out, "1 rows affected\n");
  EXPECT_EQ(Sql("Insert Into DepoCombus (Cantidad) Values (1751)").out, "1 rows affected\n");

  const EngshRun select = Sql("Select * from DepoCombus", {"--local", dir_.Path()});
  EXPECT_EQ(select.status, 0);
  EXPECT_EQ(select.out,
            "CODIGO\tDEPOSITO\tCANTIDAD\tPRECIO\tALTA\tHORA\tACTIVO\n"
            "1\tGasoil\\tA\\nB\t919.5\t1.25\t2024-02-29\t08:30:05\tTrue\n"
            "2\t\t1751\t\t\t\t\n");
  EXPECT_EQ(Sql("Update DepoCombus Set Activo = False Where Codigo = :C", {"--param", "C=integer:9"}).out,
            "0 rows affected\n");

  const EngshRun error = Sql("Select NoExiste from DepoCombus", {}, true);
  EXPECT_EQ(error.status, 1);
  EXPECT_EQ(error.out.rfind("Error 11949: SQL error - Invalid column name 'NoExiste'", 0), 0u) << error.out;
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C", {"--param", "C=integer:x"}).status, 2);
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C", {"--param", "C=money:1"}).status, 2);
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C").status, 1);
}

}  // namespace
}  // namespace engine::testing
