// The ladder tests' databases: the calculation tests' main database and two
// workstations, the stored level set by the test, the errors the handler
// would show kept in order instead of shown, and the error log in the
// test's own folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

#include "common/excepciones.h"
#include "tests/app/calc/calc_fixture.h"

namespace migracion::testing {

class MigracionTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    registro_ = QDir(QString::fromStdString(carpeta_)).filePath("errores.txt");
    common::tExcepcion::EstablecerRutaRegistro(registro_);
    common::tExcepcion::InstalarPreFiltro([this](const common::TErrorClasificado& e) {
      mostrados_.push_back(e.textoUsuario.toStdString());
      return true;
    });
  }
  void TearDown() override {
    common::tExcepcion::InstalarPreFiltro({});
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }
  // Sets the level stored in Config.
  void Nivel(int n) { Parametro("ACTU_TABLAS", engine::TValue(std::int64_t{n})); }

  // What the error log holds.
  QString Registro() const {
    QFile f(registro_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  std::vector<std::string> mostrados_;
  QString registro_;
};

}  // namespace migracion::testing
