/*
 * Turns plain line edits into date or number edits and converts between their text and values. The
 * Preparar functions attach a filter object to the edit as a named child; the validators and
 * readers look that child up again to learn the edit's options, so the edit itself carries the
 * state. On a real loss of focus the filter validates, Rechazar shows the message and DevolverFoco
 * brings the focus back. The picker button watches its edit for state changes and writes the date
 * obtained from SeleccionarFecha into it.
 */
#include "common/controles_fecha.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace common {

namespace {

const char kFiltroFecha[] = "filtroEditFecha";
const char kFiltroNumero[] = "filtroEditNumero";

// The innermost live TCalendarioSimulado, or null when the real calendar is to be shown.
TCalendarioSimulado* g_calendario = nullptr;

// Set while a refusal message is up, so that the focus moves the message
// itself causes do not validate again.
bool g_validando = false;

// Focus changes caused by another window (a message, a menu) are no exits.
bool EsSalida(const QFocusEvent* evento) {
  const Qt::FocusReason r = evento->reason();
  return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// The focus is still moving when FocusOut arrives, so asking for it back at once could be undone
// by the move in progress. The zero timer waits for the event loop; the edit may be deleted before
// then, which the context object and the QPointer cover.
void DevolverFoco(QLineEdit* edit) {
  QPointer<QLineEdit> p(edit);
  QTimer::singleShot(0, edit, [p] {
    if (!p) return;
    p->setFocus(Qt::OtherFocusReason);
    p->selectAll();
  });
}

// Owned by its edit and deleted with it. The object name is what FiltroFecha searches for, so it
// must not be changed after construction.
class TFiltroFecha : public QObject {
 public:
  TFiltroFecha(QLineEdit* edit, bool opcional) : QObject(edit), opcional_(opcional) {
    setObjectName(QString::fromLatin1(kFiltroFecha));
  }
  bool Opcional() const { return opcional_; }
  void SetOpcional(bool opcional) { opcional_ = opcional; }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::FocusOut && !g_validando && EsSalida(static_cast<QFocusEvent*>(evento))) {
      auto* edit = static_cast<QLineEdit*>(objeto);
      if (!ValidarEditFecha(edit)) DevolverFoco(edit);
    }
    // The event is passed on even after a refusal: the edit must process its own FocusOut, or its
    // cursor and focus state would be left wrong.
    return false;
  }

 private:
  bool opcional_;
};

class TFiltroNumero : public QObject {
 public:
  TFiltroNumero(QLineEdit* edit, bool decimales, bool signo)
      : QObject(edit), decimales_(decimales), signo_(signo) {
    setObjectName(QString::fromLatin1(kFiltroNumero));
  }
  bool Decimales() const { return decimales_; }
  bool Signo() const { return signo_; }
  void Ajustar(bool decimales, bool signo) {
    decimales_ = decimales;
    signo_ = signo;
  }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* edit = static_cast<QLineEdit*>(objeto);
    if (evento->type() == QEvent::KeyPress) return FiltrarTecla(edit, static_cast<QKeyEvent*>(evento));
    if (evento->type() == QEvent::FocusOut && !g_validando && EsSalida(static_cast<QFocusEvent*>(evento))) {
      if (!ValidarEditNumero(edit)) DevolverFoco(edit);
    }
    return false;
  }

 private:
  // True when the key is consumed.
  bool FiltrarTecla(QLineEdit* edit, const QKeyEvent* tecla) {
    const QString texto = tecla->text();
    // Backspace, the arrows and Ctrl+C give an empty text or a control character, so they reach
    // the edit unfiltered.
    if (texto.size() != 1 || !texto[0].isPrint()) return false;  // editing, moving, shortcuts
    QChar c = texto[0];
    // This has to come before the character test below, which rejects a point. Without decimals
    // the point stays as it is and is consumed there.
    if (c == u'.' && decimales_) c = u',';
    if (!c.isDigit() && c != u',' && c != u'-') return true;
    if (c.isDigit() && c.unicode() > 0x7f) return true;  // other scripts' digits

    // Builds the text the edit would hold after this key, with any selection replaced, and tests
    // that instead of the key alone. With "12,5" and the cursor at the end, a second comma gives
    // "12,5," and is refused; with everything selected it gives "," and is let through.
    QString nuevo = edit->text();
    int pos = edit->cursorPosition();
    if (edit->hasSelectedText()) {
      pos = edit->selectionStart();
      nuevo.remove(pos, edit->selectedText().size());
    }
    nuevo.insert(pos, c);
    nuevo.remove(u'.');  // grouping of a value written by the program
    // The patterns accept unfinished input such as "-" or ",", since a number has to pass through
    // those states while being typed. LeerTextoNumero is stricter.
    static const QRegularExpression kConSignoDecimal(QStringLiteral("^-?\\d*(,\\d*)?$"));
    static const QRegularExpression kConSigno(QStringLiteral("^-?\\d*$"));
    static const QRegularExpression kDecimal(QStringLiteral("^\\d*(,\\d*)?$"));
    static const QRegularExpression kEntero(QStringLiteral("^\\d*$"));
    const QRegularExpression& patron =
        signo_ ? (decimales_ ? kConSignoDecimal : kConSigno) : (decimales_ ? kDecimal : kEntero);
    if (!patron.match(nuevo).hasMatch()) return true;
    if (c != texto[0]) {  // "." typed as the decimal comma
      // The original event still carries a point, so the comma is inserted by hand and the key
      // consumed. insert() also replaces the selection, as the trial text assumed.
      edit->insert(QString(c));
      return true;
    }
    return false;
  }

  bool decimales_;
  bool signo_;
};

TFiltroFecha* FiltroFecha(const QLineEdit* edit) {
  // The filter classes have no Q_OBJECT, so findChild cannot look for them by type: the child is
  // found by name and then cast. The result is null for an edit that was not prepared.
  return dynamic_cast<TFiltroFecha*>(
      edit->findChild<QObject*>(QString::fromLatin1(kFiltroFecha), Qt::FindDirectChildrenOnly));
}
TFiltroNumero* FiltroNumero(const QLineEdit* edit) {
  return dynamic_cast<TFiltroNumero*>(
      edit->findChild<QObject*>(QString::fromLatin1(kFiltroNumero), Qt::FindDirectChildrenOnly));
}

void Rechazar(const QString& mensaje) {
  g_validando = true;
  MostrarMensaje(QString(), mensaje, TipoMensaje::Error);
  g_validando = false;
}

}  // namespace

// ---- Dates ----------------------------------------------------------------

QString TextoFecha(const QDate& fecha) {
  return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> LeerTextoFecha(const QString& texto) {
  static const QRegularExpression kFecha(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
  const QRegularExpressionMatch m = kFecha.match(texto);
  if (!m.hasMatch()) return std::nullopt;
  // The pattern only checks the shape. "31/02/2024" matches it, but QDate(2024, 2, 31) is invalid
  // and gives nullopt.
  const QDate fecha(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  if (!fecha.isValid() || fecha.year() < 1) return std::nullopt;
  return fecha;
}

QString MensajeFechaEnBlanco() { return QStringLiteral("No se puede dejar esta fecha en blanco"); }
QString MensajeFechaIncorrecta(const QString& texto) {
  return QStringLiteral("La fecha \"%1\" no es correcta").arg(texto);
}

void PrepararEditFecha(QLineEdit* edit, bool opcional) {
  // Read before the mask is set, because the mask refits the content to its own positions. Only a
  // complete date is written back afterwards.
  const QString texto = edit->text();
  edit->setInputMask(QStringLiteral("99/99/9999;_"));
  if (auto fecha = LeerTextoFecha(texto)) edit->setText(TextoFecha(*fecha));
  // Preparing an edit twice updates the filter it has. A second filter would validate, and
  // complain, twice on each exit.
  if (TFiltroFecha* filtro = FiltroFecha(edit)) {
    filtro->SetOpcional(opcional);
    return;
  }
  edit->installEventFilter(new TFiltroFecha(edit, opcional));
}

bool ValidarEditFecha(QLineEdit* edit) {
  // displayText keeps the "_" of the unfilled positions, whereas text() drops them. A partial date
  // such as "1_/02/2024" therefore fails the pattern and appears in the message as the user sees
  // it.
  const QString texto = edit->displayText();
  if (FechaEnBlanco(texto)) {
    const TFiltroFecha* filtro = FiltroFecha(edit);
    // An edit without the filter counts as optional, so its blank date is accepted.
    if (!filtro || filtro->Opcional()) return true;
    Rechazar(MensajeFechaEnBlanco());
    return false;
  }
  if (LeerTextoFecha(texto)) return true;
  Rechazar(MensajeFechaIncorrecta(texto));
  return false;
}

QDate FechaDeEdit(const QLineEdit* edit) { return LeerTextoFecha(edit->displayText()).value_or(QDate()); }

void PonerFechaEnEdit(QLineEdit* edit, const QDate& fecha) { edit->setText(TextoFecha(fecha)); }

// ---- Numbers --------------------------------------------------------------

QString FormatearNumero(double valor, int decimales) {
  // Infinities and NaN have no digits to group, so they are returned as Qt writes them.
  if (!std::isfinite(valor)) return QString::number(valor);
  decimales = std::clamp(decimales, 0, 15);
  // The sign is left out here so that it is not counted as a digit when grouping; it is added at
  // the end.
  const QString cifras = QString::number(std::fabs(valor), 'f', decimales);
  const qsizetype punto = cifras.indexOf(u'.');
  const QString entera = punto < 0 ? cifras : cifras.left(punto);
  QString resultado;
  resultado.reserve(cifras.size() + entera.size() / 3 + 2);
  for (qsizetype i = 0; i < entera.size(); ++i) {
    // A point goes wherever the digits still to be written are a multiple of three. For
    // 1234567.891 with 2 decimals, entera is "1234567": points fall before i = 1 (6 left) and i =
    // 4 (3 left), giving "1.234.567,89".
    if (i > 0 && (entera.size() - i) % 3 == 0) resultado += u'.';
    resultado += entera[i];
  }
  if (punto >= 0) resultado += u',' + cifras.mid(punto + 1);
  // A value that rounds to zero is shown without a sign.
  const bool cero = std::none_of(cifras.cbegin(), cifras.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  // The test uses the rounded digits, not valor: -0.004 with 2 decimals becomes "0.00" and is
  // shown as "0,00".
  if (valor < 0 && !cero) resultado.prepend(u'-');
  return resultado;
}

QString FormatearImporte(double valor) { return FormatearNumero(valor, 2); }

std::optional<double> LeerTextoNumero(const QString& texto, bool decimales, bool signo) {
  // The whole part is either plain digits or complete groups of three, so "1.234" is accepted and
  // "12.34" is not. Whole part and decimals are both optional here; the checks below reject a text
  // that has neither.
  static const QRegularExpression kNumero(
      QStringLiteral("^(-)?(\\d+|\\d{1,3}(?:\\.\\d{3})+)?(?:,(\\d*))?$"));
  const QString limpio = texto.trimmed();
  const QRegularExpressionMatch m = kNumero.match(limpio);
  if (!m.hasMatch()) return std::nullopt;
  const bool negativo = m.hasCaptured(1);
  const QString entera = m.captured(2);
  // The comma is looked up separately because "5," leaves fraccion empty. It is still refused when
  // decimals are not allowed.
  const bool conComa = limpio.contains(u',');
  const QString fraccion = m.captured(3);
  if (entera.isEmpty() && fraccion.isEmpty()) return std::nullopt;  // "", "-", ","
  if (negativo && !signo) return std::nullopt;
  if (conComa && !decimales) return std::nullopt;
  // Rebuilds the number in the form Qt's conversions expect: "-1.234,50" becomes "-1234.50" and
  // ",5" becomes "0.5".
  QString ascii = entera;
  ascii.remove(u'.');
  if (ascii.isEmpty()) ascii = QStringLiteral("0");
  if (!fraccion.isEmpty()) ascii += u'.' + fraccion;
  if (negativo) ascii.prepend(u'-');
  bool ok = false;
  if (!decimales) {
    // Read as 64 bits first, so that 3000000000 is converted and then refused by the int range
    // instead of wrapping.
    const qlonglong entero = ascii.toLongLong(&ok);
    if (!ok || entero < std::numeric_limits<int>::min() || entero > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<double>(entero);
  }
  const double valor = ascii.toDouble(&ok);
  if (!ok || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

QString MensajeRealNoValido(const QString& texto) {
  return QStringLiteral("\"%1\" no es un valor real válido").arg(texto);
}
QString MensajeEnteroNoValido(const QString& texto) {
  return QStringLiteral("\"%1\" no es un valor entero válido").arg(texto);
}

void PrepararEditNumero(QLineEdit* edit, bool decimales, bool signo) {
  if (TFiltroNumero* filtro = FiltroNumero(edit)) {
    filtro->Ajustar(decimales, signo);
    return;
  }
  edit->installEventFilter(new TFiltroNumero(edit, decimales, signo));
}

bool ValidarEditNumero(QLineEdit* edit) {
  const TFiltroNumero* filtro = FiltroNumero(edit);
  // An edit that was never prepared is read with the widest rules, decimals and sign both allowed.
  // NumeroDeEdit makes the same choice, so both agree on what is valid.
  const bool decimales = filtro ? filtro->Decimales() : true;
  const bool signo = filtro ? filtro->Signo() : true;
  const QString texto = edit->text();
  if (texto.trimmed().isEmpty() || LeerTextoNumero(texto, decimales, signo)) return true;
  Rechazar(decimales ? MensajeRealNoValido(texto) : MensajeEnteroNoValido(texto));
  return false;
}

std::optional<double> NumeroDeEdit(const QLineEdit* edit) {
  const TFiltroNumero* filtro = FiltroNumero(edit);
  return LeerTextoNumero(edit->text(), filtro ? filtro->Decimales() : true, filtro ? filtro->Signo() : true);
}

bool EsEditNumero(const QLineEdit* edit) { return FiltroNumero(edit) != nullptr; }

// ---- Date-picker button -----------------------------------------------------

QString TituloSeleccionarFecha() { return QStringLiteral("Seleccionar una fecha"); }

// Keeps the previous answerer and puts itself on top; the destructor restores it. Nested ones must
// therefore be destroyed in reverse order of creation, as local variables are.
TCalendarioSimulado::TCalendarioSimulado(Responder responder)
    : responder_(std::move(responder)), anterior_(g_calendario) {
  g_calendario = this;
}
TCalendarioSimulado::~TCalendarioSimulado() { g_calendario = anterior_; }

std::optional<QDate> SeleccionarFecha(const QDate& inicial, QWidget* parent) {
  const QDate desde = inicial.isValid() ? inicial : QDate::currentDate();
  if (g_calendario) return g_calendario->Responder_(TituloSeleccionarFecha(), desde);

  QDialog dialogo(parent);
  dialogo.setWindowTitle(TituloSeleccionarFecha());
  auto* calendario = new QCalendarWidget(&dialogo);
  calendario->setFirstDayOfWeek(Qt::Monday);
  calendario->setSelectedDate(desde);
  auto* botones = new QDialogButtonBox(&dialogo);
  botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  // Activating a day in the calendar, by double click or Enter, accepts the dialog just as the
  // button does.
  QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
  auto* capa = new QVBoxLayout(&dialogo);
  capa->addWidget(calendario);
  capa->addWidget(botones);
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  return calendario->selectedDate();
}

tBotonFecha::tBotonFecha(QWidget* parent) : QToolButton(parent) {
  setText(QStringLiteral("..."));
  setToolTip(TituloSeleccionarFecha());
  // Clicking must not take the focus from the edit (that would validate a
  // half-typed date before the calendar opens).
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolButton::clicked, this, &tBotonFecha::Pulsado);
  ActualizarEstado();
}

void tBotonFecha::SetEditComp(QLineEdit* edit) {
  // The former edit is released first, or its events and its destruction would go on changing the
  // state of this button.
  if (edit_) {
    edit_->removeEventFilter(this);
    disconnect(edit_, nullptr, this, nullptr);
  }
  edit_ = edit;
  editObjeto_ = edit;
  editHabilitado_ = edit != nullptr && edit->isEnabled();
  editSoloLectura_ = edit != nullptr && edit->isReadOnly();
  if (edit != nullptr) {
    edit->installEventFilter(this);
    // Clears the raw pointer when the edit dies, so that a new object at the same address is not
    // taken for it and the button is disabled.
    connect(edit, &QObject::destroyed, this, [this] {
      editObjeto_ = nullptr;
      ActualizarEstado();
    });
  }
  ActualizarEstado();
}

void tBotonFecha::SetEnEdicion(std::function<bool()> enEdicion) {
  enEdicion_ = std::move(enEdicion);
  ActualizarEstado();
}

void tBotonFecha::ActualizarEstado() {
  setEnabled(editObjeto_ != nullptr && editHabilitado_ && !editSoloLectura_ && (!enEdicion_ || enEdicion_()));
}

bool tBotonFecha::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == editObjeto_) {
    if (evento->type() == QEvent::EnabledChange) {
      // Only the widget part is asked: the edit may be in its destructor.
      editHabilitado_ = static_cast<QWidget*>(objeto)->isEnabled();
      ActualizarEstado();
    } else if (evento->type() == QEvent::ReadOnlyChange && edit_) {
      editSoloLectura_ = edit_->isReadOnly();
      ActualizarEstado();
    }
  }
  return QToolButton::eventFilter(objeto, evento);
}

void tBotonFecha::Pulsado() {
  // The answer of enEdicion_ can change without any event reaching the button, so it is asked
  // again at the moment of the click.
  ActualizarEstado();
  if (!isEnabled() || !edit_) return;
  // The calendar then takes the focus with a window-activation reason, which EsSalida ignores, so
  // a half-typed date is not refused while choosing.
  edit_->setFocus(Qt::OtherFocusReason);
  // The modal calendar runs an event loop in which the edit could be deleted or edit_ pointed
  // elsewhere. This guarded copy keeps the date going to the edit that was clicked for, or
  // nowhere.
  QPointer<QLineEdit> edit = edit_;
  const std::optional<QDate> fecha = SeleccionarFecha(FechaDeEdit(edit), window());
  if (fecha && fecha->isValid() && edit) PonerFechaEnEdit(edit, *fecha);
}

}  // namespace common
