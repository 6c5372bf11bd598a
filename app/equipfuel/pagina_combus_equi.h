// The machines' fuel page (page 58): for one machine, its fuel sheets (one
// per fuel it uses, by order), the refuellings of the active sheet's line
// that match the page's criteria, and their totals (litres, amount, hours
// worked, litres per hour). Everything is read by the machine's code; the
// window binds to it.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/consumo_combus.h"
#include "app/calc/pestanas_combus.h"

namespace equipfuel {

inline constexpr std::uint8_t kPaginaCombusEqui = 58;

// One row of a sheet: the fields of the sheet's line.
struct TFilaCombusEqui {
  int codigo = 0;
  QDate fecha;
  std::optional<double> horas_ant, horas_act, horas_trabajo, cantidad, precio, importe, tipo_descuento, descuento,
      total, consumo;
  QString propio, deposito, surtidor, forma_pago, repos_por;
};

class TPaginaCombusEqui {
 public:
  explicit TPaginaCombusEqui(const calc::CalcContext& ctx) : ctx_(ctx) {}

  // The machine shown (0: none); its sheets, keeping the active one when
  // it is still shown.
  void Equipo(int equipo);
  int EquipoActual() const { return equipo_; }
  const calc::TPaginas& Paginas() const { return paginas_; }
  // The active sheet (0..2, -1 none) and its fuel line (1..3, 0 none).
  void ActivarPagina(int pagina);
  int PaginaActiva() const { return paginas_.activa; }
  int Linea() const { return paginas_.activa >= 0 ? paginas_.activa + 1 : 0; }

  calc::TFiltroCombus& Criterios() { return criterios_; }
  const calc::TFiltroCombus& Criterios() const { return criterios_; }
  bool HayFiltro() const;

  // The active sheet's refuellings by date; none without a sheet.
  std::vector<TFilaCombusEqui> Filas() const;
  // Their totals, written into the local ConsuMedioEqui row too.
  calc::ConsumptionFigures Totales() const;

  // " Matrícula: ...,  Código: ...,  Horas: ..." of the machine.
  QString LineaInfo() const;
  // Adding needs a machine with fuels: false (the message shown) when it
  // has none.
  bool PuedeAnadir() const;
  static QString TextoSinCombustibles(const QString& marca, const QString& modelo, const QString& matricula);

 private:
  calc::CalcContext ctx_;
  int equipo_ = 0;
  calc::FuelPageSet lineas_;
  calc::TPaginas paginas_;
  calc::TFiltroCombus criterios_;
};

}  // namespace equipfuel
