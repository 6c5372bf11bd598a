// What the whole-fleet print tests share: a calculation test's databases
// with a generated fleet of kVehiculos vehicles (their codes in table order,
// each one's company, and its company and plate), the staged rows of a
// local table read back in the order written, and their comparison row by
// row.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace testsupport {

inline constexpr int kVehiculos = 240;
// Far below one request a vehicle.
inline constexpr std::uint64_t kPeticionesMaximas = 30;

class FlotaInformesTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(EscribirFlota(carpeta_ + "/main", hoy_, kVehiculos), kVehiculos);
    calc::TConsulta q(
        ctx(), calc::TBase::Principal,
        {"Select Codigo, Empresa, S_Empresa, Matricula Into Memory DbFlotaInformes from Matriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const int v = calc::Entero(q.Campo("CODIGO"));
      vehiculos_.push_back(v);
      empresa_[v] = calc::Entero(q.Campo("EMPRESA"));
      orden_[v] = {calc::Texto(q.Campo("S_EMPRESA")), calc::Texto(q.Campo("MATRICULA"))};
    }
    ASSERT_EQ(vehiculos_.size(), static_cast<std::size_t>(kVehiculos));
  }
  void Ejecutar(const std::string& sql) { calc::TConsulta(ctx(), calc::TBase::Principal, {sql}).Ejecutar(); }
  std::string Codigo(std::size_t i) const { return std::to_string(vehiculos_[i]); }

  // The staged rows in the order written, each as its texts joined by "|".
  std::vector<QString> Filas(const std::string& tabla, const std::vector<std::string>& campos) {
    std::string lista;
    for (const std::string& c : campos) lista += (lista.empty() ? "" : ", ") + c;
    calc::TConsulta q(
        ctx(), calc::TBase::Local,
        {"Select " + lista + ", Codigo Into Memory DbFilasFlota from " + tabla, "Order By Codigo"});
    std::vector<QString> filas;
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      QStringList fila;
      for (std::size_t i = 0; i < campos.size(); ++i) {
        fila << QString::fromStdString(q.q().Fields(static_cast<int>(i)).AsString());
      }
      filas.push_back(fila.join('|'));
    }
    return filas;
  }

  std::vector<int> vehiculos_;  // in the table's order
  std::map<int, int> empresa_;
  std::map<int, std::pair<QString, QString>> orden_;  // company and plate
};

inline void ExpectMismasFilas(const std::vector<QString>& filas, const std::vector<QString>& esperadas) {
  ASSERT_EQ(filas.size(), esperadas.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(filas[i].toStdString(), esperadas[i].toStdString()) << "row " << i + 1;
  }
}

}  // namespace testsupport
