#include "app/equipment/forms/form_filtro_equipos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/combos_catalogo.h"
#include "common/controles_fecha.h"

namespace equipos {

namespace {

struct TCatalogoFiltro {
  const char* etiqueta;
  const char* nombre;
  const char* tabla;
  const char* campo;
};

constexpr TCatalogoFiltro kCatalogosFiltro[] = {
    {"Empresa:", "CbEmpresa", "Empresas", "EMPRESA"},     {"Estado:", "CbEstadoEqui", nullptr, nullptr},
    {"Equipo:", "CbTipoEqui", "TiposEqui", "EQUIPO"},     {"Marca:", "CbMarca", "MarcasEqui", "MARCA"},
    {"Modelo:", "CbModelo", "ModelosEqui", "MODELO"},     {"Localización:", "CbLocalizacion", "LocaEqui", "LOCALIZACION"},
};

}  // namespace

TFormFiltroEquipos::TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual, QString ini,
                                       QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(ini)), dialogo_(actual) {
  setObjectName("FormFiltroEquipos");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  for (int i = 0; i < kCriterios; ++i) {
    quitar_[i] = new QToolButton;
    quitar_[i]->setObjectName(QStringLiteral("BtnQuitar%1").arg(i));
    quitar_[i]->setText("X");
    quitar_[i]->setToolTip("Eliminar Filtro");
    quitar_[i]->setAutoRaise(true);
    rejilla->addWidget(quitar_[i], i, 2);
    connect(quitar_[i], &QToolButton::clicked, this, [this, i] { Quitar(i); });
  }
  for (int i = 0; i < 6; ++i) {
    const TCatalogoFiltro& c = kCatalogosFiltro[i];
    rejilla->addWidget(new QLabel(QString::fromUtf8(c.etiqueta)), i, 0);
    combos_[i] = new QComboBox;
    combos_[i]->setObjectName(c.nombre);
    combos_[i]->setMinimumWidth(220);
    if (c.tabla != nullptr) {
      kit::LlenarComboCatalogo(*combos_[i], ctx_, c.tabla, c.campo);
    } else {
      combos_[i]->addItem(QString(), -1);
      for (int e = 0; e < EstadosFiltroEquipos().size(); ++e) combos_[i]->addItem(EstadosFiltroEquipos()[e], e);
    }
    rejilla->addWidget(combos_[i], i, 1);
    connect(combos_[i], qOverload<int>(&QComboBox::activated), this, [this, i] {
      if (pintando_) return;
      const int codigo = combos_[i]->currentData().toInt();
      TFiltroEquipos& f = dialogo_.Criterios();
      switch (i) {
        case kEmpresa: f.Empresa = codigo; break;
        case kEstado: dialogo_.ElegirEstado(codigo); break;
        case kTipo: f.Tipo = codigo; break;
        case kMarca: f.Marca = codigo; break;
        case kModelo: f.Modelo = codigo; break;
        default: f.Localizacion = codigo; break;
      }
      Pintar();
    });
  }
  const char* const etiquetas[] = {"Fecha Alta Del:", "Fecha Alta Al:"};
  const char* const nombres[] = {"MeDel", "MeAl"};
  for (int i = 0; i < 2; ++i) {
    rejilla->addWidget(new QLabel(etiquetas[i]), kDel + i, 0);
    fechas_[i] = new QLineEdit;
    fechas_[i]->setObjectName(nombres[i]);
    common::PrepararEditFecha(fechas_[i], true);
    rejilla->addWidget(fechas_[i], kDel + i, 1);
    connect(fechas_[i], &QLineEdit::textEdited, this, [this, i] {
      const QDate fecha = common::FechaDeEdit(fechas_[i]);
      (i == 0 ? dialogo_.Criterios().FechaDel : dialogo_.Criterios().FechaAl) = fecha;
      quitar_[kDel + i]->setEnabled(fecha.isValid());
    });
  }
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* aceptar = new QPushButton("&Aceptar");
  aceptar->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(aceptar);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar, &QPushButton::clicked, this, &TFormFiltroEquipos::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  Pintar();
}

TFormFiltroEquipos::TFormFiltroEquipos(const calc::CalcContext& ctx, const TFiltroEquipos& actual,
                                       std::function<void(const TFiltroEquipos&, int)> listar, QWidget* owner)
    : TFormFiltroEquipos(ctx, actual, QString(), owner) {
  setObjectName("FormFiltroListaEquipos");
  listar_ = std::move(listar);
  RgTipoListado = new QComboBox;
  RgTipoListado->setObjectName("RgTipoListado");
  RgTipoListado->addItems({QString(), QStringLiteral("Equipo seleccionado"), QStringLiteral("Todos los Equipos")});
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel("Listado:"));
  fila->addWidget(RgTipoListado, 1);
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, fila);
  connect(RgTipoListado, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Pintar(); });
  Pintar();
}

std::unique_ptr<TFormFiltroEquipos> TFormFiltroEquipos::Historico(const calc::CalcContext& ctx, QString ini,
                                                                  QWidget* owner) {
  auto f = std::make_unique<TFormFiltroEquipos>(ctx, LeerFiltroHistoEquipos(ini), ini, owner);
  f->setObjectName("FormFiltroHistoEquipos");
  f->historico_ = true;
  // Archived machines keep one of the three states.
  QComboBox* estado = f->combos_[kEstado];
  estado->removeItem(estado->findData(3));
  return f;
}

void TFormFiltroEquipos::Quitar(int criterio) {
  TFiltroEquipos& f = dialogo_.Criterios();
  switch (criterio) {
    case kEmpresa: f.Empresa = 0; break;
    case kEstado: dialogo_.QuitarEstado(); break;
    case kTipo: f.Tipo = 0; break;
    case kMarca: f.Marca = 0; break;
    case kModelo: f.Modelo = 0; break;
    case kLoca: f.Localizacion = 0; break;
    case kDel: f.FechaDel = QDate(); break;
    default: f.FechaAl = QDate(); break;
  }
  Pintar();
}

void TFormFiltroEquipos::Pintar() {
  pintando_ = true;
  const TFiltroEquipos& f = dialogo_.Criterios();
  const int valores[] = {f.Empresa, f.Estado, f.Tipo, f.Marca, f.Modelo, f.Localizacion};
  for (int i = 0; i < 6; ++i) {
    kit::ElegirEnCombo(*combos_[i], valores[i]);
    quitar_[i]->setEnabled(i == kEstado ? valores[i] >= 0 : valores[i] > 0);
  }
  common::PonerFechaEnEdit(fechas_[0], f.FechaDel);
  common::PonerFechaEnEdit(fechas_[1], f.FechaAl);
  quitar_[kDel]->setEnabled(f.FechaDel.isValid());
  quitar_[kAl]->setEnabled(f.FechaAl.isValid());
  if (RgTipoListado != nullptr) {
    quitar_[kEstado]->setVisible(false);
    findChild<QPushButton*>("BtnAceptar")->setEnabled(RgTipoListado->currentIndex() > 0);
  }
  pintando_ = false;
}

void TFormFiltroEquipos::Aceptar() {
  if (RgTipoListado != nullptr) {
    if (RgTipoListado->currentIndex() > 0 && listar_) listar_(dialogo_.Criterios(), RgTipoListado->currentIndex() - 1);
    return;
  }
  if (historico_) {
    GuardarFiltroHistoEquipos(ini_, dialogo_.Criterios());
  } else {
    dialogo_.Criterios() = dialogo_.Aceptar(ini_);
  }
  accept();
}

}  // namespace equipos
