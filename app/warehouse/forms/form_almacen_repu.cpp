/*
 * Builds the warehouse page: a toolbar, an empty sheet per button, and the screens that fill the
 * sheets on demand. A click runs a named action, the action goes to pagina_, and pagina_ works
 * through two functions the constructor gives it: one creates the screen of a page, the other
 * brings its sheet to the front and presses its button. Buttons, sheets and the rows of kBotones
 * share one index, the numeric value of TPaginaAlmacen.
 */
#include "app/warehouse/forms/form_almacen_repu.h"

#include <QButtonGroup>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/warehouse/forms/form_devoluciones_rep.h"
#include "app/warehouse/forms/form_entrada_rep.h"
#include "app/warehouse/forms/form_otras_devo_rep.h"
#include "app/warehouse/forms/form_regularizacion_rep.h"
#include "app/warehouse/forms/form_salida_rep.h"
#include "app/warehouse/forms/form_stock_repu.h"
#include "app/warehouse/forms/vista_previa_almacen.h"
#include "common/modulo_pendiente.h"
#include "common/vista_previa.h"

namespace warehouse {
namespace {

// A screen of a page, shown again through its FormShow. The window
// belongs to its page; this only follows it.
class TPantallaForm : public TPantallaAlmacen {
 public:
  explicit TPantallaForm(common::tFormBase* form) : form_(form) {}
  void FormShow() override {
    if (form_) form_->Refrescar();
  }

 private:
  // A QPointer turns null when the form is deleted, which the test in FormShow relies on.
  QPointer<common::tFormBase> form_;
};

// Plain char pointers let the table be constexpr; the captions hold accented letters in UTF-8, so
// they go through QString::fromUtf8 before they are shown.
struct TBotonPagina {
  const char* nombre;
  const char* caption;
  const char* accion;
  const char* caption_accion;
  const char* hoja;
};
// Indexed by TPaginaAlmacen cast to int, so the rows must keep the order of the enumerators; a
// swapped pair would open one page under the other's caption. A missing row would leave null
// names. The last column is also the key under which other modules' sub-pages are looked up.
constexpr TBotonPagina kBotones[kPaginasAlmacen] = {
    {"BtnStockRepu", "Stock", "AccionAlmacenRepuestos", "Stock de Repuestos", "TsStockRepuestos"},
    {"BtnPedidosRepu", "Pedidos", "AccionPedidosRepuestos", "Pedidos de Repuestos", "TsPedidosRep"},
    {"BtnEntradaRepu", "Entradas Stock ", "AccionEntradaRepu", "Entradas Stock Repuestos", "TsEntraRepu"},
    {"BtnSalidaRepu", "Salidas Stock", "AccionSalidaRepu", "Salidas Stock Repuestos", "TsSalidaRepu"},
    {"BtnRegularizacion", "Regularización", "AccionRegularizacion", "Regularización", "TsRegularizacion"},
    {"BtnDevoRep", "Devoluciones", "AccionDevolucionesRep", "Devoluciones", "TsDevolucionesRep"},
    {"BtnOtrasDevoRep", "Otras Devoluciones", "AccionOtrasDevoRep", "Otras Devoluciones", "TsOtrasDevoRep"},
    {"BtnFacturas", "Facturas", "AccionFacturas", "Facturas", "TsFacturas"},
};

}  // namespace

const char* HojaPaginaAlmacen(TPaginaAlmacen pagina) { return kBotones[static_cast<int>(pagina)].hoja; }

// The two lambdas use paginas_, which is still null while the initialiser list runs and gets its
// stack in the body, so pagina_ must not create or show a page before the constructor has
// finished. They also reach ctx_ and crear_ through this, so they belong to this object's
// lifetime.
TFormAlmacenRepu::TFormAlmacenRepu(const calc::CalcContext& ctx, QWidget* owner, TCrearPantalla crear)
    : common::tFormBase(owner),
      ctx_(ctx),
      crear_(std::move(crear)),
      pagina_(
          *ctx.estado,
          [this](TPaginaAlmacen p) -> std::unique_ptr<TPantallaAlmacen> {
            QWidget* hoja = paginas_->widget(static_cast<int>(p));
            common::tFormBase* form = nullptr;
            // After release() the unique_ptr no longer owns the form; the sheet it was embedded in
            // does, and the raw pointer returned only refers to it.
            const auto incrustar = [hoja](std::unique_ptr<common::tFormBase> nueva) {
              nueva->IncrustarEn(hoja);
              return nueva.release();
            };
            const TMostrarInforme vista = [](platform::report::Report& r) { common::MostrarVistaPrevia(r); };
            if (p == TPaginaAlmacen::Stock) {
              form = incrustar(std::make_unique<TFormStockRepu>(
                  ctx_, nullptr, [this] { PulsarBoton(TPaginaAlmacen::Stock); },
                  VistaPreviaAlmacen(kTituloImprimirStock)));
            } else if (p == TPaginaAlmacen::Entradas) {
              form = incrustar(std::make_unique<TFormEntradaRep>(ctx_, nullptr, vista));
            } else if (p == TPaginaAlmacen::Salidas) {
              form = incrustar(std::make_unique<TFormSalidaRep>(ctx_, nullptr, vista));
            } else if (p == TPaginaAlmacen::Regularizacion) {
              form = incrustar(std::make_unique<TFormRegularizacionRep>(ctx_, nullptr, vista));
            } else if (p == TPaginaAlmacen::Devoluciones) {
              form = incrustar(std::make_unique<TFormDevolucionesRep>(ctx_, nullptr, vista));
            } else if (p == TPaginaAlmacen::OtrasDevoluciones) {
              form = incrustar(std::make_unique<TFormOtrasDevoRep>(ctx_, nullptr, vista));
            } else if (crear_) {
              // This result does not pass through incrustar, so the creator has to place the
              // screen in the sheet itself.
              form = crear_(p, hoja);
            }
            // The search for LblPendiente keeps a repeated request for the same sheet from adding
            // a second notice.
            if (form == nullptr) {
              // A sub-page no module registered says so instead of staying grey.
              if (hoja->findChild<QLabel*>(QStringLiteral("LblPendiente")) == nullptr)
                common::PonerModuloPendiente(hoja, QString::fromUtf8(kBotones[static_cast<int>(p)].caption_accion));
              return nullptr;
            }
            return std::make_unique<TPantallaForm>(form);
          },
          [this](TPaginaAlmacen p) {
            paginas_->setCurrentIndex(static_cast<int>(p));
            PulsarBoton(p);
          }) {
  setObjectName("TFormAlmacenRepu");
  setWindowTitle("Almacén de Repuestos");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QToolBar(this);
  barra->setObjectName("ToolBar1");
  barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* grupo = new QButtonGroup(this);
  // Checking one button releases the one checked before, so PulsarBoton has nothing to uncheck.
  grupo->setExclusive(true);
  paginas_ = new QStackedWidget(this);
  paginas_->setObjectName("PcAlmacenRepuestos");
  // Button, sheet and action of a page are made in the same pass. The stack numbers its widgets in
  // the order they are added, so sheet i gets index i, which the lambdas above use to find it.
  for (int i = 0; i < kPaginasAlmacen; ++i) {
    auto* boton = new QToolButton(barra);
    boton->setObjectName(kBotones[i].nombre);
    boton->setText(QString::fromUtf8(kBotones[i].caption));
    boton->setCheckable(true);
    grupo->addButton(boton, i);
    barra->addWidget(boton);
    botones_[static_cast<std::size_t>(i)] = boton;
    auto* hoja = new QWidget(paginas_);
    auto* hoja_layout = new QVBoxLayout(hoja);
    hoja_layout->setContentsMargins(0, 0, 0, 0);
    paginas_->addWidget(hoja);
    Acciones().Add({kBotones[i].accion, QString::fromUtf8(kBotones[i].caption_accion)});
    Acciones().OnExecute(kBotones[i].accion, [this, i] { pagina_.Accion(static_cast<TPaginaAlmacen>(i)); });
    // The click goes through the action's name and does not call pagina_ directly, so a button and
    // a script take the same path. The index is captured by value because the loop variable is
    // gone by then.
    connect(boton, &QToolButton::clicked, this, [this, i] { Acciones().Execute(kBotones[i].accion); });
  }
  layout->addWidget(barra);
  layout->addWidget(paginas_, 1);
}

void TFormAlmacenRepu::PulsarBoton(TPaginaAlmacen pagina) {
  // setChecked does not emit clicked, so marking a button from code does not run its action;
  // otherwise showing a page would ask pagina_ for the same page again.
  if (QToolButton* boton = Boton(pagina)) boton->setChecked(true);
}

void TFormAlmacenRepu::FormShow() { pagina_.FormShow(); }

}  // namespace warehouse
