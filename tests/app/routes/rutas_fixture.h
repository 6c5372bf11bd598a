// The route tests' databases: the fuel tests' two workstations, tanks and
// vehicles, with builders for trailers, drivers, taxes, expense types and
// the lines of a sheet.
#pragma once

#include <string>

#include "app/routes/hoja_ruta.h"
#include "tests/app/fuel/combus_fixture.h"

namespace routes::testing {

class RutasTest : public fuel::testing::CombusTest {
 protected:
  void SetUp() override;

  // A trailer: its Matriculas row and its Remolques row; its COD_MATRI.
  int Remolque(const std::string& matricula, int km);
  int Conductor(const std::string& nombre);
  int TipoGasto(const std::string& nombre);

  static TLineaItinerario Itinerario(double precio, int cliente = 0);
  static TLineaGasto Gasto(int tipo, double cantidad, double precio, const QDate& fecha = QDate(2026, 3, 10));
  // An own-tank fuel line of the vehicle's fuel 1 (or an outside pump when
  // deposito is 0).
  TLineaCombusRuta Combus(int deposito, double cantidad, double precio, double descuento = 0, int slot = 1) const;

  // A sheet of the vehicle (first workstation) with its header filled.
  std::unique_ptr<TEdicionHojaRuta> NuevaHoja(int vehiculo, int km_inicio, int km_fin,
                                              const QDate& fecha = QDate(2026, 3, 10),
                                              calc::CalcContext* ctx = nullptr);

  int conductor_ = 0;
};

}  // namespace routes::testing
