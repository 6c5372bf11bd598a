// The vehicle controls page ("Datos Controles", page code 61): the controls
// of the vehicle selected in the main window within the page criteria
// (control type, renewal dates), their order, total and count, which
// actions are open, and the checks before an editor opens. The criteria
// and the order are kept in Config.ini, section "ControlesVehi".
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/controls/lado_controles.h"

namespace controles {

inline constexpr std::uint8_t kPaginaControles = 61;

struct TFilaControl {
  int Codigo = 0, Tipo = 0;
  QString HayNotas, EmpreServ, STipo, DiasFaltan, Observaciones, Anverso, Reverso;
  QDate Renovacion, Caducidad;
  double Importe = 0, Emisiones = 0, Descuento = 0, Base = 0, PorcentajeImpuesto = 0, Impuestos = 0,
         TasaTrafico = 0, Consorcio = 0, Total = 0;
};

// "Filtro aplicado:" and the criteria set (type, dates), one per line, or
// "" when none is set: the hint of a controls grid.
QString HintFiltroControles(const calc::CalcContext& ctx, int tipo, const QDate& desde, const QDate& hasta);
// The same over the side's control types.
QString HintFiltroControles(const TLadoControles& lado, const calc::CalcContext& ctx, int tipo, const QDate& desde,
                            const QDate& hasta);

// The controls of a side's master within the criteria (0 and null dates:
// none; the dates bound RENOVACION), as " Where ..." text.
std::string CondicionControlesLado(const TLadoControles& lado, int maestro, int tipo, const QDate& desde,
                                   const QDate& hasta);

// The index a column title selects ("" : the column does not sort).
QString IndiceColumnaControles(const QString& campo);

class TPaginaControles {
 public:
  TPaginaControles(const calc::CalcContext& ctx, QString rutaIni);
  // The controls page of either side (the machines' one: page code 60,
  // section "ControlesEqui").
  TPaginaControles(const TLadoControles& lado, const calc::CalcContext& ctx, QString rutaIni);
  const TLadoControles& Lado() const { return lado_; }

  // Reads the saved criteria and shows the vehicle's controls.
  void Mostrar(int vehiculo);
  void Refrescar();
  const std::vector<TFilaControl>& Filas() const { return filas_; }
  int Vehiculo() const { return vehiculo_; }

  // Criteria (0 / null: none); Filtrar stores them and refreshes.
  int Tipo = 0;
  QDate Desde, Hasta;
  bool Filtrado() const { return Tipo > 0 || Desde.isValid() || Hasta.isValid(); }
  void Filtrar();
  void QuitarFiltro();
  void ClicTitulo(const QString& campo);
  const QString& Indice() const { return indice_; }

  QString Info() const;       // " Controles - " + the vehicle
  QString Total() const;      // "Importe Total: 1.899,70 " (machines: two blanks)
  QString NumReg() const { return QString::number(filas_.size()); }
  QString HintRejilla() const;  // "Filtro aplicado:" and the criteria, or ""
  // Renewal only within the notice period of the row's expiry.
  bool PuedeRenovar(int fila) const;

  // Rights and rows before an editor opens (the refusal shown).
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  bool PuedeRenovarConDerecho(int fila) const;
  bool PuedeNotas() const;

 private:
  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  QString ini_;
  QString indice_;
  int vehiculo_ = 0;
  std::vector<TFilaControl> filas_;
};

}  // namespace controles
