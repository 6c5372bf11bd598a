// The criteria of a module's history dialogs (move to history, bring back,
// delete) and of its reports, without their windows.
//
// A dialog holds its criteria while it is open and starts with none: no
// workshop, no dates, no choice, no criterion a module added, every remove
// button disabled. A workshop (or a module's criterion) chosen or a complete
// date typed enables its remove button; removing it clears the criterion
// and disables the button. A date counts only when its text has no blank
// among its ten characters; a complete text that is no date is refused with
// the date message and sets nothing.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/preparar_listas.h"
#include "app/shell/filtros_guardados.h"

namespace kit {

// Workshop (0 none), dates (null none), the choice of the dialog's radio
// group (-1 none made yet) and the criteria a module adds (a code each, 0
// none).
struct TCriteriosHisto {
  int Taller = 0;
  QDate Desde, Hasta;
  int Seleccion = -1;
  std::map<std::string, int> Otros = {};
  int Otro(const std::string& nombre) const {
    const auto it = Otros.find(nombre);
    return it == Otros.end() ? 0 : it->second;
  }
};

class TCriteriosDialogoHisto {
 public:
  explicit TCriteriosDialogoHisto(const calc::CalcContext& ctx) : ctx_(ctx) {}
  virtual ~TCriteriosDialogoHisto() = default;

  // Showing: every criterion cleared.
  virtual void Mostrar();
  // A page's filter dialog shows the page's own criteria.
  void Establecer(const TCriteriosHisto& c) { c_ = c; }
  const TCriteriosHisto& Criterios() const { return c_; }

  void ElegirTaller(int taller);
  void QuitarTaller();
  // The date edits' text changed ("dd/mm/yyyy" with blanks as " " or "_").
  virtual void CambiarDesde(const QString& texto);
  virtual void CambiarHasta(const QString& texto);
  virtual void QuitarDesde();
  virtual void QuitarHasta();
  // The radio group's item (the vehicle or record choice).
  void ElegirSeleccion(int item);
  // A module's own criterion (a driver, a group of breakdowns ...).
  void ElegirOtro(const std::string& nombre, int codigo) { c_.Otros[nombre] = codigo; }
  void QuitarOtro(const std::string& nombre) { c_.Otros.erase(nombre); }

  bool QuitarTallerHabilitado() const { return c_.Taller > 0; }
  bool QuitarDesdeHabilitado() const { return c_.Desde.isValid(); }
  bool QuitarHastaHabilitado() const { return c_.Hasta.isValid(); }
  bool QuitarOtroHabilitado(const std::string& nombre) const { return c_.Otro(nombre) > 0; }
  // Accept is enabled once an item is chosen.
  bool AceptarHabilitado() const { return c_.Seleccion >= 0; }

 protected:
  calc::CalcContext ctx_;
  TCriteriosHisto c_;
};

// The date rule of the dialogs' masked date edits: a text of ten
// characters without blanks ('_' or ' ') gives the date (a text that is no
// date throws std::invalid_argument and `fecha` keeps its value); any
// blank makes it null. True when the text was complete.
bool TextoFechaCriterio(const QString& texto, QDate& fecha);
// A date edit's text as the criterion: a date, or null while the text has a
// blank; a complete text that is no date shows the date message.
QDate FechaCriterio(const QString& texto);

// The vehicle filter of a history page (section HistoMatriculas).
app::shell::TFiltroVehiculos LeerFiltroHistoVehiculos(const QString& rutaIni);
// A vehicle of a history page's list (HistoMatriculas).
struct TVehiculoHisto {
  int CodMatri = 0;
  QString Matricula, CodUnidad, STipoVehi, SEmpresa;
};
// The orders of a history page's archived vehicles (HistoMatri /
// IndiceMatri): a title click on plate, unit code, vehicle type or company;
// the company-first orders by unit code and by type read too.
std::span<const TOrdenColumna> OrdenesHistoMatri();
// The "Order By" text of a saved vehicle order; by plate when it names none.
std::string OrdenarHistoMatri(const QString& indiceMatri);
// The archived vehicles the vehicle-history filter lets through, in the
// saved vehicle order (by plate when none).
std::vector<TVehiculoHisto> VehiculosHistorico(const calc::CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro,
                                               const QString& indiceMatri = {});
// The vehicles a report walks: the selected one (soloUno) or every vehicle
// of the vehicle list's filter.
app::lists::TCriteriosVehiculos CriteriosInforme(const calc::CalcContext& ctx, bool soloUno, int vehiculo);
// Vehicles (Matriculas): `campoCodigo` = the single vehicle (SoloUno and
// Vehiculo > 0), the state, company, type, make, model, location, then
// registration and entry dates from.
QString CondicionMatriculas(const app::lists::TCriteriosVehiculos& c, const QString& campoCodigo = "Codigo");

}  // namespace kit
