// The equipment maintenance history screen (page 5 while open), without its
// window: the archived machines (HistoEquipos under the archive filter of
// section "HistoEquipos"), the archived maintenance records of the current
// one (HistoManttoEqui by COD_EQUIPO, within the screen's workshop and
// dates), "Total Mantto: " over the records listed, the counts, and the
// deletion of the archived machine with its whole archive; the current
// record's lines, tasks and amounts (the amounts' labels, "LblTotal" and
// "MemoNotas" in the screen's state) and the deletion of that record.
//
// The screen's criteria live in section "HistoManttoEqui" of the
// workstation's Config.ini ("CodTaller", "FechaDel", "FechaAl"); a value
// that does not read takes its default.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/equipment/disposicion_histo_mantto_equi.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "app/kit/historico_duenos.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/historico_mantto_pagina.h"
#include "app/maintenance/pagina_mantenimiento.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaHistoManttoEqui = 5;
inline const QString kSeccionHistoManttoEqui = QStringLiteral("HistoManttoEqui");

struct TRegistroHistoManttoEqui {
  int Codigo = 0;     // HistoManttoEqui's own code
  int CodMantto = 0;  // the code the record had, carried by its lines
  QDate Fecha;
  double Horas = 0, Total = 0;
  QString Factura, STaller, Notas, Anverso;
};

mantto::TFiltroMantto LeerFiltroHistoManttoEqui(const QString& ini);
void GuardarFiltroHistoManttoEqui(const QString& ini, const mantto::TFiltroMantto& f);

// The archived records of machine `equipo` (HistoEquipos.COD_EQUI) within
// the criteria, in the order of `indice` (disposicion_histo_mantto_equi.h;
// "" by date and code).
std::vector<TRegistroHistoManttoEqui> RegistrosHistoManttoEqui(const calc::CalcContext& ctx, int equipo,
                                                               const mantto::TFiltroMantto& f,
                                                               const QString& indice = {});

// A machine chosen stands on its newest record (the last listed).
class TPaginaHistoManttoEqui : public kit::THistoDuenos<TEquipoArchivado, TRegistroHistoManttoEqui> {
 public:
  TPaginaHistoManttoEqui(const calc::CalcContext& ctx, QString rutaIni);

  // Reads the settings and both filters again; the first archived machine.
  void Mostrar();
  void ElegirEquipo(int codEqui) { ElegirDueno(codEqui); }
  // The filter dialog accepted (saved) / "Eliminar Filtro" (saved cleared;
  // every archived machine listed again).
  void AplicarFiltro(const mantto::TFiltroMantto& f);
  void QuitarFiltro();
  // "Eliminar registro" on the archived machine: the delete right, the
  // question, its whole archive in one transaction; true when deleted (the
  // screen then stands on the first machine left).
  bool EliminarEquipo();
  // "Eliminar" / "Registro Seleccionado": the delete right, "Error al
  // eliminar Histórico de Mantenimiento." on an empty list, the question;
  // on Sí the record with its lines in one transaction. True when deleted.
  bool EliminarRegistro();
  // "Registros del Equipo Seleccionado" (todos false) / "Todos los
  // Registros": the delete right, the empty message, the question, then
  // the filter dialog (`dialogo` edits the criteria; false: cancelled,
  // nothing deleted); its criteria become the screen's and the records of
  // the machine (of every archived machine) within them go with their
  // lines, each record in one transaction. The records deleted, -1 when
  // nothing ran.
  int EliminarRegistros(bool todos, const std::function<bool(mantto::TFiltroMantto&)>& dialogo,
                        const std::function<void()>& avanzar = {});

  const std::vector<TEquipoArchivado>& Equipos() const { return Duenos(); }
  int Equipo() const { return Dueno(); }
  // The current record's lines and tasks (grid texts).
  const mantto::TLineasHistoMantto& Lineas() const { return lineas_; }
  app::lists::TPageState& Estado() { return estado_; }
  const mantto::TFiltroMantto& Filtro() const { return filtro_; }
  // The screen's criteria or the archive filter in force.
  bool HayFiltro() const;
  // The records grid's hint: "Filtro aplicado:" with the workshop and
  // dates while one is set, else empty.
  QString TextoFiltroRegistros() const;
  // "Total Mantto: 344,85 " (the records listed), the two counts.
  QString TotalMantto() const;
  QString NumEquipos() const { return QString::number(Duenos().size()); }
  // The current archived machine's info line (LblDatosEqui; "" with none).
  QString DatosEquipo() const;
  // The machines grid's hint: "Filtro aplicado:" with the archive filter's
  // criteria in force (none after "Eliminar Filtro", which lists them all).
  QString PistaEquipos() const;
  // The machines listed, as a query for "Buscar" (under the archive filter
  // unless it was removed), in the list's order.
  std::unique_ptr<calc::TConsulta> ConsultaEquipos() const;
  QString NumRegistros() const { return QString::number(Registros().size()); }
  // The saved orders, sizes and page (read by Mostrar).
  TDisposicionHistoManttoEqui& Disposicion() { return disposicion_; }
  // A title click on the records' grid (`equipos` false) or the machines'
  // grid: the order saved and, when it changed, the list read again. True
  // when the column orders its grid (its title then shows in normal weight,
  // the others bold; any other click makes every title bold).
  bool ClickTitulo(bool equipos, const QString& campo);
  // The window resized or a splitter moved (Disposicion() holds the sizes);
  // the detail page changed.
  void GuardarTamano() { GuardarTamanoHistoManttoEqui(ini_, disposicion_); }
  // Both give the lower panel's minimum and height to apply.
  TPanelEqui CambiarPagina(int pagina) {
    GuardarPaginaHistoManttoEqui(ini_, disposicion_, pagina);
    return PanelTrasCambioHistoManttoEqui(disposicion_);
  }
  // The lower panel's splitter moved to `alto` (stored as "Alto").
  TPanelEqui MoverPanel(int alto) { return MoverPanelHistoManttoEqui(ini_, disposicion_, alto); }

 protected:
  std::vector<TEquipoArchivado> LeerListaDuenos() override;
  int CodigoDueno(const TEquipoArchivado& e) const override { return e.Equipo; }
  std::vector<TRegistroHistoManttoEqui> LeerListaRegistros(int equipo) override;
  void AlElegirRegistro(const TRegistroHistoManttoEqui* registro) override;

 private:

  calc::CalcContext ctx_;
  app::lists::TPageState estado_;
  mantto::TLineasHistoMantto lineas_;
  QString ini_;
  bool todos_ = false;  // after "Eliminar Filtro": the archive filter is off
  mantto::TFiltroMantto filtro_;
  TDisposicionHistoManttoEqui disposicion_;
};

}  // namespace equipos
