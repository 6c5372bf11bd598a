// The fixture of the page-refresh tests: the program's list services over
// the shared test databases, with their scroll handlers installed; the
// tables a test opens are closed after it.
#pragma once

#include <gtest/gtest.h>

#include "app/lists/servicios_listas.h"
#include "app/shell/estado_programa.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists::testing {

class ServiciosFixture : public ::testing::Test {
 protected:
  void SetUp() override { servicios.InstalarManejadores(db.Bases(), estado); }
  void TearDown() override { db.CerrarTablas(); }
  // Empties the main tables named.
  void Vaciar(const QStringList& tablas) { db.VaciarPrincipal(tablas); }
  engine::TEngineTable& Abrir(const char* tabla) {
    engine::TEngineTable& t = db.Bases().TablaPrincipal(tabla);
    if (t.Active()) t.Close();
    t.Open();
    return t;
  }
  engine::TEngineTable& Tabla(const char* tabla) { return db.Bases().TablaPrincipal(tabla); }
  void Sql(const QString& sql) { db.Principal(sql); }
  int Ultimo(const QString& tabla) {
    return TBasesDePrueba::Columna(db.Principal(), "Select Codigo From " + tabla + " Order By Codigo").last().toInt();
  }

  TBasesDePrueba& db = TBasesDePrueba::Compartidas();
  shell::TEstadoPrograma estado;
  TServiciosListas servicios{estado, db.Bases()};
};

}  // namespace app::lists::testing
