/*
 * Builds the tabbed panel that shows one archived accident and keeps it in step with the page
 * controller. The constructor creates the tabs and the three line lists once; afterwards
 * MostrarPaginas restores the chosen tabs and MostrarActual reloads the pictures and the lines.
 * Control runs both ways: the controller supplies page numbers, image files and the current row,
 * and a change of tab goes back to it. The owner has to call MostrarActual after a change of
 * accident, because the panel does not watch for one.
 */
#include "app/incidents/forms/form_histo_acci_datos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/incidents/forms/form_accidentes.h"
#include "app/incidents/forms/form_lineas_accidentes.h"
#include "app/kit/forms/form_lineas.h"

namespace incidencias {

namespace {

// Indexed by the sheet number in the constructor's line-sheet callback, so the order has to match
// the titles given there: index 1 is Materiales in both.
constexpr TTipoLineasAccidente kTiposHistoAcci[] = {TTipoLineasAccidente::ManoObra, TTipoLineasAccidente::Materiales,
                                                    TTipoLineasAccidente::TrabajoExterno};

}  // namespace

// Both references are kept, not copied, so the context and the page must stay alive as long as the
// panel's handlers can run.
TPanelHistoAcci::TPanelHistoAcci(const calc::CalcContext& ctx, TPaginaHistoAccidentes& pagina, QWidget* padre)
    : QWidget(padre), ctx_(ctx), pagina_(pagina) {
  setObjectName("PnlBdAux");
  setMinimumHeight(275);
  setMaximumHeight(500);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  kit::CrearPieTotal(*capa, "PnlInfo");
  datos_ = new QTabWidget(this);
  datos_->setObjectName("PcDatosHistoAcci");
  propio_ = new QTabWidget;
  propio_->setObjectName("PcVehiPropio");
  propio_->addTab(kit::CrearMemo("MemoDatosConductor"), QStringLiteral("Datos Conductor"));
  propio_->addTab(kit::CrearMemo("MemoDescripcion"), QStringLiteral("Descripción"));
  propio_->addTab(kit::CrearMemo("MemoDanos"), QStringLiteral("Daños"));
  auto* fotos = new QWidget;
  auto* fila_fotos = new QHBoxLayout(fotos);
  for (int i = 0; i < kImagenesAccidente; ++i) {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("Imagen%1").arg(i + 1));
    l->setMinimumSize(60, 45);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    imagenes_[static_cast<std::size_t>(i)] = l;
    fila_fotos->addWidget(l, 1);
  }
  propio_->addTab(fotos, QStringLiteral("Imágenes"));
  lineas_ = kit::AnadirHojasLineas(*propio_, {"Mano de Obra", "Materiales", "Taller Externo"},
                                   [this](std::size_t i, QWidget* hoja) {
                                     return CrearDetalleAccidente(ctx_, kTiposHistoAcci[i],
                                                                  ctx_.estado->RutaConfigIni(), hoja, true);
                                   });
  propio_->addTab(kit::Desplazable(kit::CrearImportesDocumento(ImportesLineasHistoAccidente(), "LblImporteAcci",
                                                               QStringLiteral(" Importe Reparación  "),
                                                               TitulosImportesAccidente())),
                  QStringLiteral("Importes"));
  datos_->addTab(propio_, QStringLiteral("Vehículo Propio"));
  contrario_ = new QTabWidget;
  contrario_->setObjectName("PcVehiContrario");
  contrario_->addTab(kit::CrearMemo("MemoDatosVehiCon"), QStringLiteral("Datos Vehículo"));
  contrario_->addTab(kit::CrearMemo("MemoDatosConduCon"), QStringLiteral("Datos Conductor"));
  contrario_->addTab(kit::CrearMemo("MemoDanosCon"), QStringLiteral("Daños"));
  contrario_->addTab(kit::CrearMemo("MemoNotas"), QStringLiteral("Notas"));
  datos_->addTab(contrario_, QStringLiteral("Vehículo Contrario"));
  capa->addWidget(datos_, 1);
  // Connected once the tabs are in place: adding the first tab already emits currentChanged, which
  // would otherwise reach the controller as if the user had chosen it.
  connect(datos_, &QTabWidget::currentChanged, this, [this](int p) { pagina_.CambiarPaginaDatos(p); });
  connect(propio_, &QTabWidget::currentChanged, this, [this](int p) { pagina_.CambiarPaginaPropio(p); });
  connect(contrario_, &QTabWidget::currentChanged, this, [this](int p) { pagina_.CambiarPaginaContrario(p); });
}

void TPanelHistoAcci::MostrarPaginas() {
  // Without the blockers, a setCurrentIndex that changes the page would send the number just read
  // back to the controller. They mute the tab widgets, not their inner tab bars, so the pages
  // still switch.
  const QSignalBlocker b1(datos_), b2(propio_), b3(contrario_);
  datos_->setCurrentIndex(pagina_.PaginaDatos());
  propio_->setCurrentIndex(pagina_.PaginaPropio());
  contrario_->setCurrentIndex(pagina_.PaginaContrario());
}

void TPanelHistoAcci::MostrarActual() {
  for (int i = 0; i < kImagenesAccidente; ++i) {
    const QString fichero = pagina_.Imagen(i);
    // An empty name sets a null pixmap, which clears the picture left by the previous accident.
    imagenes_[static_cast<std::size_t>(i)]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
  const TFilaAccidente* f = pagina_.FilaActual();
  // With no current row the lists get code 0 instead of keeping the previous accident's code.
  kit::CambiarLineas(lineas_, pagina_.Vehiculo(), f ? f->CodAccidente : 0);
}

}  // namespace incidencias
