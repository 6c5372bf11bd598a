/*
 * Turns typing, button clicks and closing into calls on the editor that the derived window
 * supplies. A typed change is first read into the editor and then Accept's state is computed, so
 * the button follows the current text. Closing ends in done(), where resuelto_ tells whether the
 * editor already agreed to cancel, so its question is not asked twice.
 */
#include "app/kit/forms/ventana_editor_documento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace kit {

TVentanaEditorDocumento::TVentanaEditorDocumento(QWidget* owner) : tFormBase(owner) {}

// The data page has no parent yet: the caller must add it to `paginas`, which then owns it.
TVentanaEditorDocumento::TPaginasEditor TVentanaEditorDocumento::CrearPaginas(const char* paginas,
                                                                              const char* datos) {
  TPaginasEditor p{};
  p.raiz = new QVBoxLayout(this);
  p.paginas = new QTabWidget(this);
  p.paginas->setObjectName(paginas);
  p.raiz->addWidget(p.paginas);
  p.datos = new QWidget;
  p.datos->setObjectName(datos);
  p.filas = new QHBoxLayout(p.datos);
  p.campos = new QFormLayout;
  p.filas->addLayout(p.campos);
  return p;
}

QLineEdit* TVentanaEditorDocumento::EditDatos(QFormLayout* campos, const char* nombre, const char* etiqueta) {
  QLineEdit* e = EditSuelto(nombre);
  campos->addRow(QString::fromUtf8(etiqueta), e);
  return e;
}

QLineEdit* TVentanaEditorDocumento::EditNumeroDatos(QFormLayout* campos, const char* nombre,
                                                    const char* etiqueta, bool decimales) {
  QLineEdit* e = EditDatos(campos, nombre, etiqueta);
  common::PrepararEditNumero(e, decimales, false);
  return e;
}

QLineEdit* TVentanaEditorDocumento::EditSuelto(const char* nombre) {
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  // textEdited fires for the user's typing but not for setText, so painting needs no pintando_
  // test here.
  connect(e, &QLineEdit::textEdited, this, [this] {
    LeerControles();
    ActualizarBotonAceptar();
  });
  return e;
}

QPlainTextEdit* TVentanaEditorDocumento::MemoDatos(const char* nombre) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(nombre);
  connect(m, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires for setPlainText; without this test a half-painted window would be
    // read back over the editor's values.
    if (pintando_) return;
    LeerControles();
    ActualizarBotonAceptar();
  });
  return m;
}

std::vector<QWidget*> TVentanaEditorDocumento::HojasLineas(
    QTabWidget* paginas, std::initializer_list<std::pair<const char*, const char*>> hojas) {
  std::vector<QWidget*> creadas;
  for (const auto& [nombre, titulo] : hojas) {
    auto* hoja = new QWidget;
    hoja->setObjectName(QString::fromUtf8(nombre));
    paginas->addTab(hoja, QString::fromUtf8(titulo));
    creadas.push_back(hoja);
  }
  return creadas;
}

void TVentanaEditorDocumento::AnadirBotones(QBoxLayout* raiz, bool defecto) {
  const auto pie = app::lists::CrearBotonesDialogo(*this, *raiz, defecto, true, false);
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    // Read once more, so that a control which does not report its changes still counts.
    LeerControles();
    if (EditorDocumento().Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (!EditorDocumento().Cancelar()) return;
    // Set before reject(), which calls done(): with the flag still false, Cancelar would run a
    // second time.
    resuelto_ = true;
    reject();
  });
}

void TVentanaEditorDocumento::ActualizarBotonAceptar() {
  // Null until AnadirBotones has run, so a field may change while the pages are being built.
  if (aceptar_ != nullptr) aceptar_->setEnabled(AceptarHabilitado());
}

void TVentanaEditorDocumento::done(int resultado) {
  // Closed another way (the window's close button): the staged lines are
  // undone as Cancel does, after its question; No keeps the editor open.
  if (resultado != QDialog::Accepted && !resuelto_ && !EditorDocumento().Aceptado()) {
    // Returning before the base done() is what keeps the dialog open after a No.
    if (!EditorDocumento().Cancelar()) return;
  }
  resuelto_ = true;
  tFormBase::done(resultado);
}

void TVentanaEditorDocumento::keyPressEvent(QKeyEvent* evento) {
  // Handled here because QDialog would answer Escape with reject() and so skip the editor's own
  // Escape(). The key is consumed even when the editor refuses.
  if (evento->key() == Qt::Key_Escape) {
    if (EditorDocumento().Escape()) {
      resuelto_ = true;
      reject();
    }
    return;
  }
  tFormBase::keyPressEvent(evento);
}

}  // namespace kit
