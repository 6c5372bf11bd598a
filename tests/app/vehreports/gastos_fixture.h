// The expense tests' small world: V1 "1234-BCD" counted in kilometres
// (80.000 km, joined at 10.000), V2 "5678-FGH" counted in hours (1.500 h,
// joined at 500), the machine "E-0001" mounted on V1, and builders of one
// cost line per source, live or in history. SembrarGastosV1 writes the
// year 2024 of V1 and its machine that the expense reports are checked on.
#pragma once

#include <string>

#include "app/vehreports/criterios_informes.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehreports::testing {

using calc::testing::TFila;

class GastosVehiTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override;

  int VehiculoGastos(const std::string& matricula, int km, int km_inicio, double horas, double horas_inicio,
                     const std::string& estado = "0");
  // A line with base, taxes and total (base + taxes) on `fecha`, of the
  // vehicle (`dueno` "MATRICULA") or machine ("COD_EQUIPO").
  int LineaGasto(const std::string& tabla, int codigo, const QDate& fecha, double base, double impuestos,
                 const char* dueno = "MATRICULA", const char* campo_fecha = "FECHA",
                 const char* campo_base = "BASE_IMPONIBLE");
  // External work: labour and material base and taxes.
  int TrabajoExterno(const std::string& tabla, int codigo, const QDate& fecha, double mob, double impu_mob,
                     double mat, double impu_mat, const char* dueno = "MATRICULA");
  // A refuelling with line n's total (and amount before discount) and date.
  int Repostaje(const std::string& tabla, int codigo, int linea, const QDate& fecha, double total,
                double importe = -1, int combustible = 0, const char* dueno = "MATRICULA",
                const char* campo_total = "TOTAL_");
  int Control(const std::string& tabla, int codigo, const QDate& fecha, double base, double tasa, double consorcio,
              double impuestos, const char* dueno = "MATRICULA");
  int Multa(const std::string& tabla, int vehiculo, const QDate& fecha, double importe);

  // A part line of V1 (21 % tax, the fixture's supplier) on `fecha`.
  int RepuestoGasto(const char* tabla, const char* articulo, double cantidad, double precio, const QDate& fecha,
                    TFila extra = {});
  // V1's parts of 2024: a maintenance line of 2 x 12,50 issued from the
  // warehouse (with its issue) and a direct issue of 1 x 40,00.
  void SembrarRepuestosV1();

  // V1's 2024 (and the history rows around it) and E-0001's.
  void SembrarGastosV1();
  // Every category, the period 2024, "Con Impuestos" as given, V1 alone.
  TCriteriosInformes CriteriosV1(bool con_impuestos = false) const;

  // A ListaGastos figure of the row (owner, category); -1 when missing.
  double CifraGasto(int codigo, int orden, const char* campo);

  int v1_ = 0;
  int v2_ = 0;
  int e1_ = 0;
  int iva21_ = 0;
  int proveedor_ = 0;
};

}  // namespace vehreports::testing
