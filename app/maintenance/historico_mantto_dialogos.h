// The dialogs of the maintenance history ("Criterios de filtrado"), without
// their windows: moving records to history (from the maintenance page),
// bringing them back and deleting them (from the history page).
//
// Each dialog holds its criteria while it is open and starts with none: no
// workshop, no dates, no choice, every remove button disabled. A workshop
// chosen or a complete date typed enables its remove button; removing it
// clears the criterion and disables the button. A date counts only when
// its text has no blank among its ten characters; a complete text that is
// no date is refused with the date message and sets nothing.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/maintenance/historico_mantto.h"

namespace mantto {

class TCriteriosDialogoHisto {
 public:
  explicit TCriteriosDialogoHisto(const calc::CalcContext& ctx) : ctx_(ctx) {}
  virtual ~TCriteriosDialogoHisto() = default;

  // Showing: every criterion cleared.
  virtual void Mostrar();
  // The page's filter dialog shows the page's own criteria.
  void Establecer(const TCriteriosHisto& c) { c_ = c; }
  const TCriteriosHisto& Criterios() const { return c_; }

  void ElegirTaller(int taller);
  void QuitarTaller();
  // The date edits' text changed ("dd/mm/yyyy" with blanks as " " or "_").
  void CambiarDesde(const QString& texto);
  void CambiarHasta(const QString& texto);
  void QuitarDesde();
  void QuitarHasta();
  // The radio group's item (the vehicle or record choice).
  void ElegirSeleccion(int item);

  bool QuitarTallerHabilitado() const { return c_.Taller > 0; }
  bool QuitarDesdeHabilitado() const { return c_.Desde.isValid(); }
  bool QuitarHastaHabilitado() const { return c_.Hasta.isValid(); }
  // Accept is enabled once an item is chosen.
  bool AceptarHabilitado() const { return c_.Seleccion >= 0; }

 protected:
  calc::CalcContext ctx_;
  TCriteriosHisto c_;
};

// A date edit's text as the criterion: a date, or null while the text has a
// blank; a complete text that is no date shows the date message.
QDate FechaCriterio(const QString& texto);

// TFormPasaDatosHistoManttoVehi: "Vehículo seleccionado" / "Todos los
// Vehículos" of the main vehicle filter.
class TPasaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  // Rights (create or modify), the question, the move under the progress
  // mode "Pasando Datos al Histórico". True: the dialog closes with OK (also
  // when nothing matched). An engine error is shown and logged; the dialog
  // stays, and what moved before it stays moved.
  bool Aceptar(int vehiculoActual);
  const TResultadoHisto& Resultado() const { return resultado_; }

  TPasosHisto Pasos;

 private:
  TResultadoHisto resultado_;
};

// TFormRetornaHistoManttoVehi: "Vehículo seleccionado" (the history page's
// vehicle) / "Todos los Vehículos" (every history vehicle).
class TRetornaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  // Rights (create or modify), records on the history page, the question,
  // the return under "Restaurando Datos"; sets DialogoAceptado. True when a
  // return ran; the dialog stays open either way.
  bool Aceptar(int vehiculoHistorico, long long registrosPagina);
  const TResultadoHisto& Resultado() const { return resultado_; }

  TPasosHisto Pasos;

 private:
  TResultadoHisto resultado_;
};

// TFormFiltroEliminaHistoManttoVehi: "Registro seleccionado", "Registros de
// Matrícula seleccionada", "Registros de todas las Marículas", "Matrícula
// seleccionada"; the company narrows the third choice only.
class TEliminaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  void Mostrar() override;
  void ElegirEmpresa(int empresa);
  void QuitarEmpresa();
  int Empresa() const { return empresa_; }
  bool QuitarEmpresaHabilitado() const { return empresa_ > 0; }

  // The page's current history record (HistoMantto.CODIGO), its history
  // vehicle and the records it shows. True: the dialog closes with OK.
  bool Aceptar(int registroActual, int vehiculoHistorico, long long registrosPagina);
  // Records deleted by the last Accept.
  int Borrados() const { return borrados_; }

  std::function<void()> Avanzar;

 private:
  bool Vacia() const;
  int empresa_ = 0;
  int borrados_ = 0;
};

}  // namespace mantto
