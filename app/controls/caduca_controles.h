// The expired controls ("Controles Caducados", page code 30): the notice
// rows of CaducaControles within the screen's criteria (control type,
// vehicle) and the main window's vehicle filter, renewed through the
// control editor on the notice's own vehicle and type, or dropped one by
// one.
//
// Settings: section "CaducaControlesVehi" of the workstation's Config.ini
// ("Indice", "TipoControl", "Matricula").
#pragma once

#include <QDate>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/orden_columnas.h"

namespace controles {

inline constexpr std::uint8_t kPaginaCaducaControles = 30;

struct TFilaAviso {
  int Codigo = 0, Vehiculo = 0, Tipo = 0;
  QString HayNotas, Unidad, Matricula, STipo, DiasFaltan, Notas;
  QDate Caducidad;
};

// The sortable columns of the notices' grid.
std::span<const kit::TOrdenColumna> OrdenesCaducaControles();

class TListaCaducaControles {
 public:
  // rutaIni empty: the program's Config.ini.
  explicit TListaCaducaControles(const calc::CalcContext& ctx, QString rutaIni = {});

  int Tipo = 0, Vehiculo = 0;  // criteria, 0: all
  // The saved criteria and order.
  void LeerCriterios();
  // A filter of the screen's own is in force.
  bool FiltroPropio() const { return Tipo > 0 || Vehiculo > 0; }
  // The filter dialog accepted: criteria kept and saved.
  void Filtrar(int tipo, int vehiculo);
  // "Eliminar filtro": both criteria cleared (the vehicle filter stays).
  void QuitarFiltro();
  // A column title clicked.
  void Ordenar(const QString& columna);
  const kit::TOrdenColumnas& Orden() const { return orden_; }
  // The screen's condition: its criteria, then the main window's vehicle
  // filter (state, company, make, model, type).
  std::string Condicion() const;

  void Refrescar();
  const std::vector<TFilaAviso>& Filas() const { return filas_; }
  // Drops one notice (asks first); the control stays.
  bool Eliminar(int fila);
  // A notice expiring today is drawn in red, later ones in navy.
  static bool EnRojo(const QDate& hoy, const QDate& caducidad) { return caducidad.isValid() && caducidad <= hoy; }

 private:
  void Escribir() const;

  calc::CalcContext ctx_;
  QString ini_;
  kit::TOrdenColumnas orden_;
  std::vector<TFilaAviso> filas_;
};

}  // namespace controles
