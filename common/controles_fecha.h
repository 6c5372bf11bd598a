// Date and number edits shared by every screen: the date mask and validation,
// the numeric key filter and validation, the date-picker button, and the
// Spanish display of dates ("dd/mm/yyyy") and amounts ("1.234,50").
//
// Invalid input is refused through MostrarMensaje (so tests answer it with a
// TRespuestasSimuladas) and the focus goes back to the edit. The calendar of
// the date button can be answered by a TCalendarioSimulado in the same way.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <functional>
#include <optional>


namespace common {

// ---- Dates ----------------------------------------------------------------
QString TextoFecha(const QDate& fecha);                 // "dd/mm/yyyy"; "" for a null date
// A complete "dd/mm/yyyy" text of a real date; nullopt otherwise.
std::optional<QDate> LeerTextoFecha(const QString& texto);

// Messages of the date validation.
QString MensajeFechaEnBlanco();                        // "No se puede dejar esta fecha en blanco"
QString MensajeFechaIncorrecta(const QString& texto);  // La fecha "%s" no es correcta

// Gives the edit the date mask (blank "_") and the validation when the focus
// leaves it: a blank date is refused unless `opcional`; a partial or impossible
// date always is.
void PrepararEditFecha(QLineEdit* edit, bool opcional);
// The check run on leaving the edit, without moving the focus; true when the
// text is accepted. Shows the message when it is not.
bool ValidarEditFecha(QLineEdit* edit);
// The edit's date; a null QDate when it is blank or not a date.
QDate FechaDeEdit(const QLineEdit* edit);
// Writes "dd/mm/yyyy" (a null date blanks the edit); fires the change signals.
void PonerFechaEnEdit(QLineEdit* edit, const QDate& fecha);

// ---- Numbers --------------------------------------------------------------
// "%.2n": two decimals, "," for decimals and "." between thousands.
QString FormatearImporte(double valor);
// The same with `decimales` (0..15) decimals.
QString FormatearNumero(double valor, int decimales);
// Reads "1234,5", "-0,25", ",5" or "1.234,50" (correct groups only); nullopt
// for anything else. Without `decimales` the text must be a whole number that
// fits in 32 bits; without `signo` a minus is refused.
std::optional<double> LeerTextoNumero(const QString& texto, bool decimales, bool signo);

QString MensajeRealNoValido(const QString& texto);    // "%s" no es un valor real válido
QString MensajeEnteroNoValido(const QString& texto);  // "%s" no es un valor entero válido

// Key filter (digits; one "," when decimals are allowed, "." typed as ",";
// a leading "-" when the sign is allowed) and the validation when the focus
// leaves the edit (pasted text, for instance). An empty edit is accepted.
void PrepararEditNumero(QLineEdit* edit, bool decimales, bool signo);
bool ValidarEditNumero(QLineEdit* edit);
// The edit's value; nullopt when it is empty or no number.
std::optional<double> NumeroDeEdit(const QLineEdit* edit);
// True for an edit prepared by PrepararEditNumero.
bool EsEditNumero(const QLineEdit* edit);

// ---- Date-picker button -----------------------------------------------------
QString TituloSeleccionarFecha();  // "Seleccionar una fecha"

// Answers the calendar while it lives (nested ones stack): receives the date
// the calendar opens at and returns the date chosen, or nullopt for Cancel.
class TCalendarioSimulado {
 public:
  using Responder = std::function<std::optional<QDate>(const QString& titulo, const QDate& inicial)>;
  explicit TCalendarioSimulado(Responder responder);
  ~TCalendarioSimulado();
  TCalendarioSimulado(const TCalendarioSimulado&) = delete;
  TCalendarioSimulado& operator=(const TCalendarioSimulado&) = delete;

  std::optional<QDate> Responder_(const QString& titulo, const QDate& inicial) const {
    return responder_(titulo, inicial);
  }

 private:
  Responder responder_;
  TCalendarioSimulado* anterior_;
};

// The modal calendar "Seleccionar una fecha" opened at `inicial`.
std::optional<QDate> SeleccionarFecha(const QDate& inicial, QWidget* parent = nullptr);

// A button beside a date edit. It is enabled while the edit is enabled, not
// read-only and (when set) the edit-state check says the data is being edited.
// A click focuses the edit and opens the calendar at the edit's date (today
// when it holds none); a chosen date is written into the edit.
class tBotonFecha : public QToolButton {
  Q_OBJECT
 public:
  explicit tBotonFecha(QWidget* parent = nullptr);

  QLineEdit* EditComp() const { return edit_; }
  void SetEditComp(QLineEdit* edit);
  // E.g. "the data set is in edit or insert state"; none means always.
  void SetEnEdicion(std::function<bool()> enEdicion);
  // Re-evaluates the enabled state (also done when the edit changes state).
  void ActualizarEstado();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pulsado();

  QPointer<QLineEdit> edit_;
  // The edit as an object, for comparing in the event filter: a widget being
  // destroyed still sends events, when it is no longer a line edit.
  const QObject* editObjeto_ = nullptr;
  bool editHabilitado_ = false;
  bool editSoloLectura_ = false;
  std::function<bool()> enEdicion_;
};

}  // namespace common
