// The expense run of the vehicle report dialog ("Gastos"): for every
// selected vehicle one row per cost category into the workstation's
// ListaGastos (live and history summed together), the machines mounted on
// it one row per machine and category, and with "Repuestos" one row per
// part line into ListaRepu. Both tables are emptied first.
//
// Every category row is written by one writer, AnotarGastoCategoria: it
// finds the row of (code, category) or appends it, with the owner's
// identity, and adds the sums. A category is written when one of its sums
// is not 0, so a credit lowers the cost instead of being dropped.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/progreso.h"
#include "app/vehreports/criterios_informes.h"
#include "app/vehreports/fuentes_gasto.h"

namespace vehreports {

// The owner of a ListaGastos row: a vehicle or a machine.
struct TIdentidadGasto {
  int Codigo = 0;
  QString Matricula;
  QString Tipo;
  QString Unidad;
  QString Marca;
  QString Modelo;
  QString Empresa;
};

// The four sums a category adds to its row.
struct TAcumGasto {
  double BaseMob = 0;
  double ImpuMob = 0;
  double BaseMat = 0;
  double ImpuMat = 0;
  bool Vacio() const { return BaseMob == 0 && ImpuMob == 0 && BaseMat == 0 && ImpuMat == 0; }
};

// The bases and taxes of a source's sums (empty sums add nothing).
TAcumGasto AcumDe(const TSumasGasto& sumas);

// Category numbers (ORDEN_TAREA) of the rows.
namespace orden_gasto {
inline constexpr int kAccidentes = 0;
inline constexpr int kAverias = 1;
inline constexpr int kCombustible = 2;
inline constexpr int kControles = 3;
inline constexpr int kDotacion = 4;
inline constexpr int kMantenimiento = 5;
inline constexpr int kMultas = 6;
inline constexpr int kNeumaticos = 7;
inline constexpr int kRutasCombustible = 9;
inline constexpr int kAveriasEquipo = 10;
inline constexpr int kManttoEquipo = 11;
inline constexpr int kCombustibleEquipo = 12;
inline constexpr int kControlesEquipo = 13;
inline constexpr int kRutasOtros = 29;
}  // namespace orden_gasto

// ListaGastos as one run writes it, emptied first: the row of each (owner,
// category) written is found again through the run's own map of them, not
// by a Locate, which walks the table (no index holds the owner and the
// category, so a run over the fleet grew with the square of its size).
class TListaGastos {
 public:
  explicit TListaGastos(calc::TTabla& tabla) : tabla_(tabla) {}
  engine::TEngineTable& t() { return tabla_.t(); }
  // Stands the table on the row (owner, category) written so far; false
  // when there is none.
  bool Ir(int dueno, int orden);
  // The row the table stands on is (owner, category)'s.
  void Anotar(int dueno, int orden);

 private:
  calc::TTabla& tabla_;
  std::map<std::pair<int, int>, engine::TBookmark> filas_;
};

// Adds the sums to the row (owner, category) of `lista` (ListaGastos),
// appending it when missing; nothing when every sum is 0. With taxes the
// tax sums go to their columns and into TOTAL; without, TOTAL takes the
// bases only. True when written.
bool AnotarGastoCategoria(TListaGastos& lista, const TIdentidadGasto& dueno, int orden, const QString& etiqueta,
                          const TAcumGasto& acum, bool con_impuestos);

// The vehicles of the run: the vehicle list's filter, and with "Vehículo
// Selccionado" the current vehicle within it.
std::string CondicionVehiculosGastos(const TCriteriosInformes& c);

// What the run wrote.
struct TResultadoGastos {
  int FilasGastos = 0;  // rows of ListaGastos
  int FilasRepu = 0;    // rows of ListaRepu
};

// Empties ListaGastos and ListaRepu and fills them as the criteria say,
// under the progress window ("Generando Informe") when one is given: a
// step per category and one for the machines in the all-categories run,
// else a step per vehicle. The rows go in in one transaction: a run the
// user stops (kit::ECanceladoProgreso, passed on) leaves both tables empty.
TResultadoGastos GenerarGastosMatriculas(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                                         kit::IProgreso* progreso = nullptr);

// The index of ListaGastos the general report reads: "Orden_Empre" with
// companies in use, else "Orden_Matri".
const char* IndiceListaGastos(const calc::CalcContext& ctx);

}  // namespace vehreports
