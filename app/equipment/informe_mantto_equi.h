// The equipment maintenance reports' criteria dialog ("Criterios de
// filtrado", opened by the maintenance page's "Imprimir") and the staging of
// its report table ListaManttoEqui.
//
// The dialog chooses the machines ("Equipo Selccionado": the one the page
// stands on, none when it stands on none; "Todos los Equipos": every
// machine, whatever its state), a workshop, a date range, the cost sections
// printed (labour, materials or both; external work always) and optionally a
// task kind ("Mantenimiento" or "Otras Tareas", each optionally one task) or
// the next-maintenance report ("Prox. Mantto"). Aceptar stages and previews;
// the dialog stays open for further reports. Criteria start cleared at each
// opening.
//
// Staged rows (one per record; in the task report one per record holding a
// task of the kind, of the chosen task when one is, dated within the
// period): EMPRESA, S_EQUIPO (S_TIPO_EQUI), MATRI_EQUI, MARCA_EQUI,
// MODELO_EQUI, COD_EQUIPO (the machine's CODIGO), MATRI_VEHI (S_MATRI_VEHI),
// COD_EQUI (its COD_EQUIPO), HORAS_TRABAJO (its working hours) of the
// machine; FECHA (when set), HORAS, S_TALLER, FACTURA, NOTAS, COD_MANTTO
// (CODIGO) of the record; TAREAS and OTRAS_TAREAS the names of its tasks in
// name order, one per line. Machines are staged by company (with
// EMPRE_EQUI_ACTIVA) and plate, each machine's records by date, and printed
// in that order.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/preparar_listas.h"
#include "app/maintenance/informes_mantto.h"
#include "app/maintenance/progreso_mantto.h"
#include "platform/report/prepared_report.h"

namespace equipos {

struct TCriteriosListaManttoEqui {
  int Taller = 0;  // Talleres.CODIGO, 0 any
  QDate Desde, Hasta;
  int Tarea = 0;      // TareasManttoEqui.CODIGO, 0 any
  int OtraTarea = 0;  // OtrasTareasManttoEqui.CODIGO, 0 any
  bool EquipoSeleccionado = false;
  bool ManoObra = true, Materiales = true;
  QString TextoPeriodo;  // the title's period, as the dialog built it
};

enum class TTipoTareaManttoEqui { Ninguna = -1, Mantenimiento = 0, OtrasTareas = 1 };

// The report title's period: " Del " + first date and/or " Al " + last
// date (60 characters at most).
QString TextoPeriodoManttoEqui(const QDate& desde, const QDate& hasta);

// Empties ListaManttoEqui and stages the records (the task report's with a
// kind); `equipo`: the machine the page stands on. The rows staged.
int LlenarListaManttoEqui(const calc::CalcContext& ctx, const TCriteriosListaManttoEqui& c, int equipo,
                          TTipoTareaManttoEqui tipo, app::lists::TProgreso& progreso);

// The report's options: "Tareas de Mantenimiento de Equipos" (94
// characters) or, for the task report, "Tareas de Mantenimiento" (83) with
// the period; the task report lists the record's tasks under headings.
mantto::TOpcionesInformeMantto OpcionesInformeManttoEqui(const calc::CalcContext& ctx,
                                                         const TCriteriosListaManttoEqui& c, bool listaTareas);

// The dialog's rules over the kit's dialog criteria: the radio group is
// the machines' choice (0 "Equipo Selccionado", 1 "Todos los Equipos"); the
// task and the other task are its criteria "Tarea" and "OtraTarea".
class TFiltroListaManttoEqui : public kit::TCriteriosDialogoHisto {
 public:
  enum class TResultado { SinDatos, Informe };
  static constexpr const char* kTarea = "Tarea";
  static constexpr const char* kOtraTarea = "OtraTarea";

  explicit TFiltroListaManttoEqui(const calc::CalcContext& ctx) : kit::TCriteriosDialogoHisto(ctx) {}

  // Every criterion cleared, "Ambos", no task kind, no next maintenance.
  void Mostrar() override;
  // "&Limpiar": the same.
  void Limpiar() { Mostrar(); }

  // The dates typed: a complete "Desde" makes the period its " Del " text
  // alone, a complete "Hasta" the " Del " text (if any) and its " Al "
  // text, so typing "Hasta" before "Desde" leaves only " Del ". A date
  // cleared or left incomplete leaves the other date's text.
  void CambiarDesde(const QString& texto) override;
  void CambiarHasta(const QString& texto) override;
  void QuitarDesde() override;
  void QuitarHasta() override;

  void ElegirEquipos(int opcion) { ElegirSeleccion(opcion); }
  // -1 none, 0 "Mantenimiento", 1 "Otras Tareas": the other kind's task
  // is cleared, and the next-maintenance choice with a kind.
  void ElegirTipoTarea(int opcion);
  void ElegirProxMantto(bool elegido);
  void ElegirSecciones(int opcion);  // 0 labour, 1 materials, 2 both
  void ElegirTarea(int codigo) { ElegirOtro(kTarea, codigo); }
  void ElegirOtraTarea(int codigo) { ElegirOtro(kOtraTarea, codigo); }

  TTipoTareaManttoEqui TipoTarea() const { return tipo_; }
  bool ProxMantto() const { return prox_; }
  bool ProxManttoHabilitado() const { return tipo_ == TTipoTareaManttoEqui::Ninguna; }
  int OpcionSecciones() const { return secciones_; }
  bool TareaHabilitada() const { return tipo_ == TTipoTareaManttoEqui::Mantenimiento; }
  bool OtraTareaHabilitada() const { return tipo_ == TTipoTareaManttoEqui::OtrasTareas; }

  // Stages the report for the machine the page stands on (`equipo`, 0
  // none): "No hay datos para Imprimir" ("No hay datos para listar" for
  // "Prox. Mantto"), caption "Atención", when nothing matched.
  TResultado Aceptar(int equipo);
  // The report of the staged rows after Informe.
  platform::report::PreparedReport Informe() const;
  // After Aceptar: the rows staged (the next-maintenance rows for "Prox.
  // Mantto").
  int Filas() const { return filas_; }

  TCriteriosListaManttoEqui CriteriosInforme() const;
  const QString& TextoPeriodo() const { return periodo_; }
  mantto::IProgresoMantto* Progreso = nullptr;

 private:
  int secciones_ = 2;
  TTipoTareaManttoEqui tipo_ = TTipoTareaManttoEqui::Ninguna;
  bool prox_ = false;
  int filas_ = 0;
  bool listaTareas_ = false, informeProx_ = false;
  void FechasSinOrden();
  QString del_, al_, periodo_;
};

}  // namespace equipos
