// The readings page ("Km/Horas", page code 48): the kilometre readings of
// the vehicle selected in the main window with the trailer rows of the
// current reading, and its hour readings, in chain order (date, then code)
// or in the order a title click chose (kept per page in Config.ini), with
// their counts and totals.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/orden_columnas.h"

namespace controles {

inline constexpr std::uint8_t kPaginaLecturas = 48;

struct TFilaKm {
  int Codigo = 0;
  QDate Fecha;
  int Anterior = 0, Actual = 0, Recorrido = 0;
  QString Motivo, Notas;
};
struct TFilaRemolque {
  int Codigo = 0;
  QDate Fecha;
  QString Remolque;
  int Inicio = 0, Fin = 0, Recorrido = 0;
};
struct TFilaHoras {
  int Codigo = 0;
  QDate Fecha;
  double Anterior = 0, Actual = 0, Trabajo = 0;
};

// The readings pages a vehicle shows, by how its maintenance is counted
// (CONTROL_MANTTO): 0 the kilometres alone, 1 the hours alone, 2 both;
// with no value, or another, both show (nothing says which to hide).
struct THojasLecturas {
  bool Km = true, Horas = true;
  bool operator==(const THojasLecturas&) const = default;
};
THojasLecturas HojasLecturas(std::optional<int> controlMantto);

// A page's date range (a null date: open).
struct TRangoLecturas {
  QDate Desde, Hasta;
  bool Activo() const { return Desde.isValid() || Hasta.isValid(); }
};

class TPaginaLecturas {
 public:
  // rutaIni: the workstation's Config.ini, where the two date ranges are
  // kept (sections "KilometrosVehi" and "HorasVehi"); none: not kept.
  explicit TPaginaLecturas(const calc::CalcContext& ctx, QString rutaIni = {});

  // Reads the kept ranges and shows the vehicle's readings within them.
  void Mostrar(int vehiculo);
  // The readings again, for the same vehicle and ranges.
  void Refrescar();
  int Vehiculo() const { return vehiculo_; }
  bool EsRemolque() const { return remolque_; }
  // The pages the vehicle's counting uses (no vehicle: both).
  THojasLecturas Hojas() const { return HojasLecturas(control_); }
  const std::vector<TFilaKm>& Km() const { return km_; }
  const std::vector<TFilaHoras>& Horas() const { return horas_; }
  // The trailer rows of a kilometre reading.
  std::vector<TFilaRemolque> Remolques(int lectura) const;
  int TotalRecorrido() const;
  double TotalHoras() const;

  // Before an editor opens, the refusal shown: the user's right, then (but
  // for adding) a list with rows ("La base de datos de ... está vacía."),
  // then, for kilometres, a vehicle that is no trailer (a trailer's
  // distances come from its tractor's readings).
  bool PuedeAnadir(bool horas = false) const;
  bool PuedeEditar(bool horas) const;
  bool PuedeEliminar(bool horas) const;

  // A title of the kilometre (hour) grid clicked, by its field: the date
  // and the two readings sort ("Orden_Fecha", "Orden_KmAnt",
  // "Orden_KmActu"; "Orden_HorasAnt", "Orden_HorasActu"), kept as
  // "OrdenIndiceKm" ("OrdenIndiceHoras"); another title changes no order.
  void ClicTitulo(bool horas, const QString& campo);
  const QString& Indice(bool horas) const { return (horas ? orden_horas_ : orden_km_).Indice(); }
  // Of the grid's fields, the one whose title shows regular (-1: none).
  int TituloNormal(bool horas, const QStringList& campos) const;

  // The kilometre (hour) page's range: set and kept, or cleared.
  const TRangoLecturas& Rango(bool horas) const { return horas ? rango_horas_ : rango_km_; }
  void Filtrar(bool horas, const TRangoLecturas& rango);
  void QuitarFiltro(bool horas);

  // "Pasar Datos al Histórico" of kilometres (hours): the create or modify
  // right; "No hay datos para pasar al Histórico" with no reading shown;
  // `filtrar` (the page's range dialog; a cancelled one stops the
  // kilometre move, not the hour move); the question; then the readings of
  // the selected vehicle (todos: every vehicle of the main vehicle filter;
  // hours: only vehicles with hours) within the range move. The kilometre
  // range is cleared afterwards, as after its remove-filter action. The
  // readings moved.
  int PasarHistorico(bool horas, bool todos, const std::function<bool(TRangoLecturas&)>& filtrar);

 private:
  // verbo: the action in the trailer refusal; error: the action in the
  // empty list's caption (none when adding).
  bool Puede(bool derecho, const char* verbo, const char* error, bool horas) const;
  void Escribir(bool horas) const;
  calc::CalcContext ctx_;
  int vehiculo_ = 0;
  bool remolque_ = false;
  std::optional<int> control_;
  QString ini_;
  TRangoLecturas rango_km_, rango_horas_;
  kit::TOrdenColumnas orden_km_, orden_horas_;
  std::vector<TFilaKm> km_;
  std::vector<TFilaHoras> horas_;
};

}  // namespace controles
