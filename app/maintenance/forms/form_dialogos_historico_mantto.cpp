#include "app/maintenance/forms/form_dialogos_historico_mantto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "app/kit/forms/combos_catalogo.h"
#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "common/colores_foco.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace mantto {

namespace {

QLineEdit* EditFecha(QWidget& padre, const char* nombre) {
  auto* e = new QLineEdit(&padre);
  e->setObjectName(QLatin1String(nombre));
  e->setInputMask(QStringLiteral("99/99/9999;_"));
  e->setMaxLength(10);
  return e;
}

QHBoxLayout* Fila(std::initializer_list<QWidget*> controles) {
  auto* fila = new QHBoxLayout;
  for (QWidget* c : controles) fila->addWidget(c);
  return fila;
}

void SinEleccion(QButtonGroup* grupo) {
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(false);
  grupo->setExclusive(true);
}

// The Delete key in a criterion's control clears the criterion, as its
// remove button does.
class TTeclaSuprimir : public QObject {
 public:
  TTeclaSuprimir(QWidget* control, std::function<void()> quitar) : QObject(control), quitar_(std::move(quitar)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
      quitar_();
      return true;
    }
    return QObject::eventFilter(objeto, evento);
  }

 private:
  std::function<void()> quitar_;
};

// The Accept and Cancel buttons of a criteria dialog, Accept disabled.
QPushButton* Botones(common::tFormBase& form, QVBoxLayout& capa) {
  auto* fila = new QHBoxLayout;
  fila->addStretch();
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
  aceptar->setObjectName(QStringLiteral("BtnAceptar"));
  aceptar->setToolTip(QStringLiteral("Aceptar los datos y cerrar el diálogo"));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), &form);
  cancelar->setObjectName(QStringLiteral("BtnCancelar"));
  cancelar->setToolTip(QStringLiteral("Rechazar los datos y cerrar el diálogo"));
  QObject::connect(cancelar, &QPushButton::clicked, &form, &QDialog::reject);
  fila->addWidget(aceptar);
  fila->addWidget(cancelar);
  capa.addLayout(fila);
  return aceptar;
}

// The hourglass and the progress window around a history run, from its
// first step on (a refusal or a No opens neither).
template <class F>
auto ConProgreso(std::function<void()>& avanzar, F&& operacion) {
  std::optional<common::TBarraProgresoAbierta> barra;
  avanzar = [&barra] {
    if (!barra) {
      common::CambiarCursor(common::crHourGlass);
      barra.emplace();
    }
    common::AvanzarProgreso();
  };
  auto resultado = operacion();
  avanzar = {};
  if (barra) {
    barra.reset();
    common::RestaurarCursor();
  }
  return resultado;
}

}  // namespace

TControlesCriteriosHisto::TControlesCriteriosHisto(QWidget& padre, QVBoxLayout& capa, const calc::CalcContext& ctx,
                                                   TCriteriosDialogoHisto& reglas)
    : reglas_(reglas) {
  auto* datos = new QWidget(&padre);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* form = new QFormLayout(datos);
  CbTaller = new QComboBox(datos);
  CbTaller->setObjectName(QStringLiteral("CbTaller"));
  CbTaller->setMaxVisibleItems(30);
  app::lists::LlenarComboCatalogo(*CbTaller, ctx, "Talleres", "TALLER");
  BtnEliminaFiltroT = BotonQuitarFiltro(datos, "BtnEliminaFiltroT");
  MeDel = EditFecha(*datos, "MeDel");
  MeAl = EditFecha(*datos, "MeAl");
  auto* btn_del = new common::tBotonFecha(datos);
  btn_del->setObjectName(QStringLiteral("BtnDel"));
  btn_del->SetEditComp(MeDel);
  auto* btn_al = new common::tBotonFecha(datos);
  btn_al->setObjectName(QStringLiteral("BtnAl"));
  btn_al->SetEditComp(MeAl);
  btn_del->setToolTip(common::TituloSeleccionarFecha());
  btn_al->setToolTip(common::TituloSeleccionarFecha());
  BtnEliminaFiltroDel = BotonQuitarFiltro(datos, "BtnEliminaFiltroDel");
  BtnEliminaFiltroAl = BotonQuitarFiltro(datos, "BtnEliminaFiltroAl");
  form->addRow(QStringLiteral("Taller"), Fila({CbTaller, BtnEliminaFiltroT}));
  form->addRow(QStringLiteral("Desde"), Fila({MeDel, btn_del, BtnEliminaFiltroDel}));
  form->addRow(QStringLiteral("Hasta"), Fila({MeAl, btn_al, BtnEliminaFiltroAl}));
  capa.addWidget(datos);
  common::AsignarColoresFoco(*datos);

  QObject::connect(CbTaller, &QComboBox::activated, datos, [this] {
    reglas_.ElegirTaller(CbTaller->currentData().toInt());
    Mostrar();
  });
  QObject::connect(MeDel, &QLineEdit::textChanged, datos, [this] {
    if (mostrando_) return;
    reglas_.CambiarDesde(MeDel->displayText());
    BtnEliminaFiltroDel->setEnabled(reglas_.QuitarDesdeHabilitado());
  });
  QObject::connect(MeAl, &QLineEdit::textChanged, datos, [this] {
    if (mostrando_) return;
    reglas_.CambiarHasta(MeAl->displayText());
    BtnEliminaFiltroAl->setEnabled(reglas_.QuitarHastaHabilitado());
  });
  const std::function<void()> quitar_taller = [this] {
    reglas_.QuitarTaller();
    Mostrar();
  };
  const std::function<void()> quitar_desde = [this] {
    reglas_.QuitarDesde();
    Mostrar();
  };
  const std::function<void()> quitar_hasta = [this] {
    reglas_.QuitarHasta();
    Mostrar();
  };
  QObject::connect(BtnEliminaFiltroT, &QPushButton::clicked, datos, quitar_taller);
  QObject::connect(BtnEliminaFiltroDel, &QPushButton::clicked, datos, quitar_desde);
  QObject::connect(BtnEliminaFiltroAl, &QPushButton::clicked, datos, quitar_hasta);
  new TTeclaSuprimir(CbTaller, quitar_taller);
  new TTeclaSuprimir(MeDel, quitar_desde);
  new TTeclaSuprimir(MeAl, quitar_hasta);
}

void TControlesCriteriosHisto::Mostrar() {
  mostrando_ = true;
  const TCriteriosHisto& c = reglas_.Criterios();
  app::lists::ElegirEnCombo(*CbTaller, c.Taller);
  common::PonerFechaEnEdit(MeDel, c.Desde);
  common::PonerFechaEnEdit(MeAl, c.Hasta);
  BtnEliminaFiltroT->setEnabled(reglas_.QuitarTallerHabilitado());
  BtnEliminaFiltroDel->setEnabled(reglas_.QuitarDesdeHabilitado());
  BtnEliminaFiltroAl->setEnabled(reglas_.QuitarHastaHabilitado());
  mostrando_ = false;
}

QButtonGroup* GrupoOpciones(QWidget& padre, QVBoxLayout& capa, const QString& nombre, const QStringList& items,
                            int columnas) {
  auto* caja = new QGroupBox(&padre);
  caja->setObjectName(nombre);
  auto* rejilla = new QGridLayout(caja);
  auto* grupo = new QButtonGroup(caja);
  grupo->setObjectName(nombre);
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], caja);
    grupo->addButton(r, i);
    rejilla->addWidget(r, i / columnas, i % columnas);
  }
  capa.addWidget(caja);
  return grupo;
}

// ---- The three dialogs' common frame

TFormCriteriosHistoMantto::TFormCriteriosHistoMantto(const calc::CalcContext& ctx, const QString& nombre,
                                                     std::unique_ptr<TCriteriosDialogoHisto> reglas,
                                                     const QString& grupo, const QStringList& opciones, int columnas,
                                                     QWidget* owner)
    : common::tFormBase(owner), reglas_(std::move(reglas)) {
  setObjectName(nombre);
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  raiz_ = new QVBoxLayout(this);
  controles_ = std::make_unique<TControlesCriteriosHisto>(*this, *raiz_, ctx, *reglas_);
  Opciones = GrupoOpciones(*this, *raiz_, grupo, opciones, columnas);
  BtnAceptar = Botones(*this, *raiz_);
  connect(Opciones, &QButtonGroup::idClicked, this, [this](int id) {
    reglas_->ElegirSeleccion(id);
    BtnAceptar->setEnabled(reglas_->AceptarHabilitado());
  });
}

TFormCriteriosHistoMantto::~TFormCriteriosHistoMantto() = default;

void TFormCriteriosHistoMantto::FormShow() {
  reglas_->Mostrar();
  controles_->Mostrar();
  SinEleccion(Opciones);
  BtnAceptar->setEnabled(false);
}

namespace {
const QStringList kVehiculos = {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")};
}  // namespace

// ---- Moving to history

TFormPasaDatosHistoManttoVehi::TFormPasaDatosHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoActual,
                                                             QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormPasaDatosHistoManttoVehi"),
                                std::make_unique<TPasaHistoManttoVehi>(ctx), QStringLiteral("RgVehiSele"), kVehiculos,
                                2, owner),
      vehiculo_(vehiculoActual) {
  setFixedSize(481, 222);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(vehiculo_); })) accept();
  });
}

// ---- Returning from history

TFormRetornaHistoManttoVehi::TFormRetornaHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoHistorico,
                                                         std::function<long long()> registros, QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormRetornaHistoManttoVehi"),
                                std::make_unique<TRetornaHistoManttoVehi>(ctx), QStringLiteral("RgVehiSele"),
                                kVehiculos, 2, owner),
      vehiculo_(vehiculoHistorico),
      registros_(std::move(registros)) {
  setFixedSize(481, 222);
  // The dialog stays open for further returns.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const long long registros = registros_ ? registros_() : 0;
    ConProgreso(Reglas().Pasos.Avanzar, [this, registros] { return Reglas().Aceptar(vehiculo_, registros); });
  });
}

// ---- Deleting history

TFormFiltroEliminaHistoManttoVehi::TFormFiltroEliminaHistoManttoVehi(const calc::CalcContext& ctx, int registroActual,
                                                                     int vehiculoHistorico, long long registros,
                                                                     QWidget* owner)
    : TFormCriteriosHistoMantto(ctx, QStringLiteral("FormFiltroEliminaHistoManttoVehi"),
                                std::make_unique<TEliminaHistoManttoVehi>(ctx), QStringLiteral("RgRegSele"),
                                {QStringLiteral("Registro seleccionado"),
                                 QStringLiteral("Registros de Matrícula seleccionada"),
                                 QStringLiteral("Registros de todas las Marículas"),
                                 QStringLiteral("Matrícula seleccionada")},
                                1, owner),
      registro_(registroActual),
      vehiculo_(vehiculoHistorico),
      registros_(registros) {
  CbEmpresa = new QComboBox(this);
  CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
  app::lists::LlenarComboCatalogo(*CbEmpresa, ctx, "Empresas", "EMPRESA");
  BtnEliminaFiltroE = BotonQuitarFiltro(this, "BtnEliminaFiltroE");
  auto* empresa = new QFormLayout;
  empresa->addRow(QStringLiteral("Empresa"), Fila({CbEmpresa, BtnEliminaFiltroE}));
  raiz_->insertLayout(1, empresa);  // below the workshop and dates
  common::AsignarColoresFoco(*this);
  connect(CbEmpresa, &QComboBox::activated, this, [this] {
    Reglas().ElegirEmpresa(CbEmpresa->currentData().toInt());
    BtnEliminaFiltroE->setEnabled(Reglas().QuitarEmpresaHabilitado());
  });
  const std::function<void()> quitar_empresa = [this] {
    Reglas().QuitarEmpresa();
    app::lists::ElegirEnCombo(*CbEmpresa, 0);
    BtnEliminaFiltroE->setEnabled(false);
  };
  connect(BtnEliminaFiltroE, &QPushButton::clicked, this, quitar_empresa);
  new TTeclaSuprimir(CbEmpresa, quitar_empresa);
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    if (ConProgreso(Reglas().Avanzar, [this] { return Reglas().Aceptar(registro_, vehiculo_, registros_); })) accept();
  });
}

void TFormFiltroEliminaHistoManttoVehi::FormShow() {
  TFormCriteriosHistoMantto::FormShow();
  app::lists::ElegirEnCombo(*CbEmpresa, 0);
  BtnEliminaFiltroE->setEnabled(false);
}

// ---- The maintenance page's history actions

void AnadirHistoricoMantto(TFormMantenimiento& pagina, const calc::CalcContext& ctx, const QString& rutaIni,
                           std::function<int()> vehiculoActual) {
  auto* raiz = qobject_cast<QBoxLayout*>(pagina.layout());
  QBoxLayout* barra = raiz != nullptr && raiz->count() > 0 ? qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout()) : nullptr;
  if (barra == nullptr) return;
  auto boton = [&](const char* nombre, const QString& texto, std::function<void()> accion) {
    auto* b = new QToolButton(&pagina);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    QObject::connect(b, &QToolButton::clicked, &pagina, [&pagina, accion = std::move(accion)] {
      accion();
      pagina.Refrescar();
    });
    barra->insertWidget(barra->count() - 1, b);  // before the stretch
  };
  boton("AccionPasaMantoHisto", QStringLiteral("Pasar mantenimientos al histórico"), [&pagina, ctx, vehiculoActual] {
    TFormPasaDatosHistoManttoVehi dialogo(ctx, vehiculoActual ? vehiculoActual() : 0, &pagina);
    dialogo.ShowModal();
  });
  boton("AccionHistoMantto", QStringLiteral("Histórico de Mantenimiento"), [&pagina, ctx, rutaIni] {
    TFormHistoMantto historia(ctx, rutaIni, &pagina);
    historia.ShowModal();
  });
  // The page's actions reach the new buttons.
  if (pagina.Estado().AlCambiar) pagina.Estado().AlCambiar();
}

}  // namespace mantto
