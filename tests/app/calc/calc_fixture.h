// The databases of the calculation tests: a fresh main database (first-run
// rows, no sample data) and two workstations, each with its own session and
// local database over the same main folder. The databases are made once per
// test program and copied into a private folder for every test.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"

namespace calc::testing {

using TFila = std::vector<std::pair<std::string, engine::TValue>>;

// One workstation: a session with the main and the local database.
struct TPuesto {
  engine::TEngineSession sesion;
  engine::TEngineDatabase principal;
  engine::TEngineDatabase local;
  app::shell::TEstadoPrograma estado;
  CalcContext ctx;
};

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Appends a row to a table of the main (or local) database of the first
  // workstation; the row's CODIGO.
  int Insertar(const std::string& tabla, const TFila& valores, TBase base = TBase::Principal);
  // The value of a field of the row with that CODIGO (NULL when none).
  engine::TValue Valor(const std::string& tabla, int codigo, const std::string& campo,
                       TBase base = TBase::Principal);
  double Num(const std::string& tabla, int codigo, const std::string& campo) {
    const engine::TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? 0.0 : (v.GetKind() == engine::TValue::Kind::Integer ? double(v.Integer()) : v.Float());
  }
  bool EsNulo(const std::string& tabla, int codigo, const std::string& campo) {
    return Valor(tabla, codigo, campo).IsNull();
  }
  // Rows of a table that a condition (" Where ..." or empty) selects.
  int Contar(const std::string& tabla, const std::string& condicion = {}, TBase base = TBase::Principal);
  // A text field of every selected row, in table order (UTF-8).
  std::vector<std::string> Textos(const std::string& tabla, const std::string& campo,
                                  const std::string& condicion = {}, TBase base = TBase::Principal);
  // Sets fields of the row with that CODIGO.
  void Cambiar(const std::string& tabla, int codigo, const TFila& valores, TBase base = TBase::Principal);
  void Borrar(const std::string& tabla, int codigo, TBase base = TBase::Principal);
  // Sets a field of the single Config row.
  void Parametro(const std::string& campo, const engine::TValue& valor);

  static engine::TValue Dia(int anio, int mes, int dia) { return DiaMotor(QDate(anio, mes, dia)); }

  CalcContext& ctx() { return puestos_[0]->ctx; }
  CalcContext& ctx2() { return puestos_[1]->ctx; }
  engine::TEngineSession& sesion2() { return puestos_[1]->sesion; }
  app::shell::TEstadoPrograma& estado() { return puestos_[0]->estado; }
  app::shell::TEstadoPrograma& estado2() { return puestos_[1]->estado; }

  QDate hoy_{2026, 3, 16};
  std::string carpeta_;

 private:
  std::vector<std::unique_ptr<TPuesto>> puestos_;
};

}  // namespace calc::testing
