#include "common/modulo_pendiente.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace common {

QString TextoModuloPendiente() { return QStringLiteral("Módulo pendiente de instalar."); }

QLabel* PonerModuloPendiente(QWidget* hoja, const QString& titulo) {
  auto* texto = new QLabel(titulo.isEmpty() ? TextoModuloPendiente() : titulo + "\n\n" + TextoModuloPendiente(), hoja);
  texto->setObjectName(QStringLiteral("LblPendiente"));
  texto->setAlignment(Qt::AlignCenter);
  QLayout* capa = hoja->layout();
  if (capa == nullptr) capa = new QVBoxLayout(hoja);
  capa->addWidget(texto);
  texto->show();  // a sheet already on screen does not show children added later
  return texto;
}

}  // namespace common
