#include "app/catalogues/forms/form_conductores.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "app/catalogues/forms/form_ed_conductores.h"
#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/catalogues/forms/ventana_lista.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TFormConductores::TFormConductores(TListaPersonal& lista, QWidget* owner)
    : tFormBase(owner), lista_(lista), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormConductores"));
  setWindowTitle(QStringLiteral("Personal"));
  setMinimumSize(800, 600);
  const TVentanaLista v = CrearVentanaLista(
      *this,
      {{QStringLiteral("Añadir"), QStringLiteral("AccionAnade")},
       {QStringLiteral("Editar"), QStringLiteral("AccionEdita")},
       {QStringLiteral("Eliminar"), QStringLiteral("AccionElimina")},
       {QStringLiteral("Eliminar Filtro"), QStringLiteral("AccionEliminaFiltro")},
       {QStringLiteral("Imprimir"), QStringLiteral("AccionImprimir")},
       {QStringLiteral("Cerrar"), QStringLiteral("AccionCerrar")}},
      QStringLiteral("PnlNumReg"), QStringLiteral("GridPersonal"), fuente_,
      {{QStringLiteral("S_EMPRESA")},
       {QStringLiteral("SITUACION"), QStringLiteral("Situación")},
       {QStringLiteral("CONDUCTOR"), QStringLiteral("Nombre")},
       {QStringLiteral("NIF")},
       {QStringLiteral("PER_RESIDENCIA"), QStringLiteral("P. Residencia")},
       {QStringLiteral("PASAPORTE")},
       {QStringLiteral("PER_CONDUCIR")},
       {QStringLiteral("CADUCA_PER_CON"), QStringLiteral("Caducidad")},
       {QStringLiteral("VALIDEZ")},
       {QStringLiteral("DOMICILIO")},
       {QStringLiteral("POBLACION")},
       {QStringLiteral("PROVINCIA")},
       {QStringLiteral("COD_POSTAL"), QStringLiteral("Cod. Postal")},
       {QStringLiteral("TELEFONO")},
       {QStringLiteral("MOVIL"), QStringLiteral("Movil")}});
  QPushButton* anadir = v.botones[0];
  editar_ = v.botones[1];
  eliminar_ = v.botones[2];
  eliminar_filtro_ = v.botones[3];
  imprimir_ = v.botones[4];
  QPushButton* cerrar = v.botones[5];
  num_reg_ = v.contador;
  grid_ = v.grid;
  grid_->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  columnas_ = std::make_unique<TDisposicionColumnas>(lista_.Contexto(), *grid_, QStringLiteral("GridPersonal"),
                                                     QStringLiteral("fConfigGridPersonal"));
  ocultar_ = new QPushButton(QStringLiteral("Ocultar / Visualizar Columnas"), this);
  ocultar_->setObjectName(QStringLiteral("AccionOcultarColumnas"));
  layout()->addWidget(ocultar_);
  connect(ocultar_, &QPushButton::clicked, this, [this] {
    if (ocultar_->isEnabled()) columnas_->OcultarVisualizar(this);
  });
  connect(anadir, &QPushButton::clicked, this, &TFormConductores::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormConductores::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormConductores::Eliminar);
  connect(eliminar_filtro_, &QPushButton::clicked, this, [this] {
    lista_.EliminarFiltro();
    Refrescar();
  });
  connect(imprimir_, &QPushButton::clicked, this, &TFormConductores::Imprimir);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, &TFormConductores::Editar);
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this,
          [this](int, const QString& campo) { lista_.ClickTitulo(campo.toStdString()); });
}

TFormConductores::~TFormConductores() { grid_->SetDataSource(nullptr); }

void TFormConductores::FormShow() {
  lista_.Mostrar();
  columnas_->Aplicar();
  Refrescar();
}

void TFormConductores::Refrescar() {
  const TAccionesLista a = lista_.Acciones();
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  imprimir_->setEnabled(a.imprimir);
  ocultar_->setEnabled(a.imprimir);  // both disabled in auxiliary mode
  eliminar_filtro_->setEnabled(lista_.EliminarFiltroHabilitado());
  num_reg_->setText(lista_.NumRegistros());
}

void TFormConductores::MostrarEditor(TEditorPersonal& editor) {
  TFormEdConductores ventana(editor, this);
  ventana.ShowModal();
}

void TFormConductores::Imprimir() {
  if (imprimir_->isEnabled()) AbrirInformesPersonal(lista_.Contexto(), this);
}

void TFormConductores::Anadir() {
  lista_.Anadir([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

void TFormConductores::Editar() {
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](TEditorPersonal& e) { MostrarEditor(e); });
}

void TFormConductores::Eliminar() {
  if (!eliminar_->isEnabled()) return;
  lista_.Eliminar([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

}  // namespace catalogos::forms
