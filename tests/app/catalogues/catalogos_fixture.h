// The catalogue tests' databases (the shared calculation fixture) with the
// program folder set, so that the INI file and the pictures folder live
// in the test's own folder.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/lista_catalogo.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace catalogos::testing {

class CatalogoTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().CarpetaPrograma = QString::fromStdString(carpeta_);
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_);
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
  }

  // The catalogue's table component, open for the test.
  engine::TEngineTable& Tabla(const std::string& nombre) {
    tablas_.push_back(std::make_unique<calc::TTabla>(ctx(), calc::TBase::Principal, nombre));
    return tablas_.back()->t();
  }

  // A name value for a catalogue's name field (a rate for the rate
  // catalogues).
  static engine::TValue ValorNombre(const TDefinicionCatalogo& d, const std::string& texto) {
    if (d.tasa) return engine::TValue(10.0);
    return engine::TValue(texto);
  }

  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    tablas_.clear();
    CalcTest::TearDown();
  }

 private:
  std::vector<std::unique_ptr<calc::TTabla>> tablas_;
};

}  // namespace catalogos::testing
