/*
 * Edits one fuel line of a machine in a small dialog: the constructor shows the line's values and
 * Aceptar passes the chosen type and the SI/NO answer to TCombustiblesEquipo. That object is held
 * by reference and must outlive the dialog, while of the line only its code is kept.
 */
#include "app/equipment/forms/form_ed_combus_usa_equi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/equipment/pagina_equipos.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/excepciones.h"

namespace equipos {

TFormEdCombusUsaEqui::TFormEdCombusUsaEqui(const calc::CalcContext& ctx, TCombustiblesEquipo& combustibles,
                                           const TCombustibleFila& fila, QWidget* owner)
    : tFormBase(owner), combustibles_(combustibles), linea_(fila.Codigo) {
  setObjectName("FormEdCombusUsaEqui");
  setWindowTitle("Editar Combustible");
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QFormLayout;
  auto* orden = new QLineEdit(QString::number(fila.Orden));
  orden->setObjectName("EditNumOrden");
  orden->setReadOnly(true);
  forma->addRow("Nº de orden", orden);
  CbCombustible = new QComboBox;
  CbCombustible->setObjectName("CbCombustible");
  kit::LlenarComboCatalogo(*CbCombustible, ctx, "Combustibles", "COMBUSTIBLE");
  // The fuel is found by its text; findText gives -1 for a name not in the list, which becomes row
  // 0.
  CbCombustible->setCurrentIndex(std::max(0, CbCombustible->findText(fila.Combustible)));
  forma->addRow("Combustible", CbCombustible);
  raiz->addLayout(forma);
  auto* grupo = new QGroupBox(" Combustible propio ");
  grupo->setObjectName("DbRgCombusPropio");
  auto* capa = new QHBoxLayout(grupo);
  RbPropio = new QRadioButton("SI");
  // Any value other than "SI", an empty one included, shows as NO.
  auto* no = new QRadioButton("NO");
  (fila.Propio == QLatin1String("SI") ? RbPropio : no)->setChecked(true);
  capa->addWidget(RbPropio);
  capa->addWidget(no);
  raiz->addWidget(grupo);
  connect(app::lists::CrearBotonesDialogo(*this, *raiz, false).aceptar, &QPushButton::clicked, this,
          &TFormEdCombusUsaEqui::Aceptar);
}

void TFormEdCombusUsaEqui::Aceptar() {
  const int combustible = CbCombustible->currentData().toInt();
  // Without a real fuel chosen the dialog simply stays open.
  if (combustible <= 0) return;
  // Turns true only when Modificar reports success, so a refusal keeps the dialog open.
  bool hecho = false;
  common::EjecutarProtegido([&] {
    hecho = combustibles_.Modificar(linea_, combustible, RbPropio->isChecked());
    return true;
  });
  if (hecho) accept();
}

}  // namespace equipos
