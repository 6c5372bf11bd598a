/*
 * Asks for a text and moves a data set to the first row, from a given starting point, whose fields
 * show it. Buscar drives the search: it takes the text from Pedir or reuses ultimo_, picks the
 * starting row and hands the scan to Recorrer, which repositions the table only on a match. All
 * three share ultimo_, so it has to be set before Recorrer runs. The scan runs under GuardedRun,
 * and one that fails returns false without the "not found" message.
 */
#include "common/buscar_texto.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/mensajes.h"
#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace common {

TFormBuscarTexto* FormBuscarTexto = nullptr;

QString TituloBuscarTexto(const QString& titulo) { return QStringLiteral("Buscar en ") + titulo.toLower(); }

QString MensajeTextoNoEncontrado(const QString& texto) {
  return QStringLiteral("No se ha encontrado el texto \"%1\"").arg(texto);
}

TFormBuscarTexto::TFormBuscarTexto(QWidget* owner) : tFormBase(owner), edit_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("FormBuscarTexto"));
  edit_->setObjectName(QStringLiteral("EditTexto"));
  auto* etiqueta = new QLabel(QStringLiteral("&Texto a buscar:"), this);
  etiqueta->setBuddy(edit_);
  auto* botones = new QDialogButtonBox(this);
  botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
  botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(etiqueta);
  capa->addWidget(edit_);
  capa->addWidget(botones);
  resize(360, 110);
}

bool TFormBuscarTexto::Pedir(const QString& titulo) {
  setWindowTitle(TituloBuscarTexto(titulo));
  // The previous text comes back selected, so typing replaces it and accepting at once searches
  // for it again.
  edit_->setText(ultimo_);
  edit_->selectAll();
  edit_->setFocus();
  if (ShowModal() != QDialog::Accepted) return false;
  const QString texto = edit_->text();
  // Cancelling or accepting an empty text leaves ultimo_ untouched, so a later repeat still has
  // the earlier text.
  if (texto.isEmpty()) return false;
  ultimo_ = texto;
  return true;
}

bool TFormBuscarTexto::Recorrer(engine::TDataSet& tabla, std::int64_t desde) {
  // The fields are chosen before any row is read, so the exclusion test runs once per field and
  // not once per row.
  std::vector<const engine::TField*> campos;
  for (int i = 0; i < tabla.FieldCount(); ++i) {
    const engine::TField& campo = tabla.Fields(i);
    const engine::TFieldType tipo = campo.DataType();
    if (tipo == engine::TFieldType::ftBlob || tipo == engine::TFieldType::ftGraphic) continue;
    if (excluido_ && excluido_(tabla, campo.FieldName())) continue;
    campos.push_back(&campo);
  }
  engine::TRecordBuffer fila;
  for (std::int64_t n = desde; tabla.ReadRow(n, fila); ++n) {
    for (const engine::TField* campo : campos) {
      const QString texto =
          platform::binding::AnsiToQString(campo->TextOf(fila[static_cast<std::size_t>(campo->Index())], true));
      if (texto.contains(ultimo_, Qt::CaseInsensitive)) {
        // n counts rows from 0 and RecNo from 1: a match at n = 5 makes record 6 current. A repeat
        // then starts with desde = 6, the seventh row, and does not find the same row again.
        tabla.SetRecNo(n + 1);
        return true;
      }
    }
  }
  return false;
}

bool TFormBuscarTexto::Buscar(engine::TDataSet& tabla, int modo, const QString& titulo) {
  const bool repetir = modo == kRepetirBusqueda && !ultimo_.isEmpty();
  if (!repetir && !Pedir(titulo)) return false;
  if (!tabla.Active()) return false;
  const std::int64_t desde = repetir ? tabla.RecNo() : 0;  // RecNo is 1-based: the next row
  bool encontrado = false;
  if (!platform::binding::GuardedRun([&] { encontrado = Recorrer(tabla, desde); })) return false;
  if (!encontrado)
    MostrarMensaje(TituloBuscarTexto(titulo), MensajeTextoNoEncontrado(ultimo_), TipoMensaje::Informacion);
  return encontrado;
}

}  // namespace common
