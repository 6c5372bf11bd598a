// The ladder tests' databases: the calculation tests' main database and two
// workstations, the stored level set by the test, and the errors the
// handler would show kept in order instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/excepciones.h"
#include "tests/app/calc/calc_fixture.h"

namespace migracion::testing {

class MigracionTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    common::tExcepcion::InstalarPreFiltro([this](const common::TErrorClasificado& e) {
      mostrados_.push_back(e.textoUsuario.toStdString());
      return true;
    });
  }
  void TearDown() override {
    common::tExcepcion::InstalarPreFiltro({});
    CalcTest::TearDown();
  }
  // Sets the level stored in Config.
  void Nivel(int n) { Parametro("ACTU_TABLAS", engine::TValue(std::int64_t{n})); }

  std::vector<std::string> mostrados_;
};

}  // namespace migracion::testing
