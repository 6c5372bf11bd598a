/*
 * Builds a window where a grid, a panel of bound controls and a report preview work on one vehicle
 * table. Grid, controls and navigator share a single data source, so they all work on the same
 * current record, and a scroll hook refreshes the position in the status bar. The constructor
 * fills the tables first, then builds the widgets, the report and its preview, and last the
 * actions. The preview refers to the report, so it has to be deleted before it.
 */
#include "tools/uidemo/demo_window.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/buscar_texto.h"
#include "common/form_base.h"
#include "common/vista_previa.h"
#include "platform/binding/binding_errors.h"
#include "platform/binding/db_check_box.h"
#include "platform/binding/db_combo_box.h"
#include "platform/binding/db_edit.h"
#include "platform/binding/db_image.h"
#include "platform/binding/db_lookup_combo.h"
#include "platform/binding/db_memo.h"
#include "platform/binding/db_navigator.h"
#include "platform/binding/db_radio_group.h"
#include "platform/binding/db_text.h"
#include "platform/grid/db_grid.h"
#include "tools/uidemo/demo_data.h"

namespace uidemo {

using namespace platform::binding;
using platform::grid::TGridColumn;

TDemoWindow::TDemoWindow(int vehicles) {
  setWindowTitle(QStringLiteral("Garvento - demostración de controles"));
  FillCompanies(empresas_);
  FillVehicles(vehiculos_, vehicles);

  grid_ = new platform::grid::TDBGrid;
  grid_->SetDataSource(&vehiculos_source_);
  // COMBUSTIBLE is given its title here because FillVehicles sets no display label for it, as it
  // does for the other five fields.
  grid_->SetColumns({TGridColumn{"MATRICULA", {}, 90},
                     TGridColumn{"MARCA", {}, 80},
                     TGridColumn{"MODELO", {}, 70},
                     TGridColumn{"KILOMETROS", {}, 85, true, Qt::AlignRight},
                     TGridColumn{"FECHA_ALTA", {}, 80, true, Qt::AlignCenter},
                     TGridColumn{"COMBUSTIBLE", QStringLiteral("Combustible"), 85}});

  auto* left = new QSplitter(Qt::Vertical);
  left->addWidget(grid_);
  left->addWidget(BuildRecordPanel());
  left->setStretchFactor(0, 3);
  left->setStretchFactor(1, 2);

  BuildReport();
  // The report must be complete before this call. From here preview_ is a raw pointer, and the
  // Qt::Widget flag turns the window into a plain child that the splitter can hold.
  preview_ = common::CrearVistaPrevia(report_, true, true).release();
  preview_->setParent(nullptr);
  preview_->setWindowFlags(Qt::Widget);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(left);
  split->addWidget(preview_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  setCentralWidget(split);

  position_ = new QLabel;
  statusBar()->addWidget(position_);
  // Set after the tables are filled, so filling does not reach position_ before it exists. The
  // first text therefore needs the direct ShowPosition call below.
  vehiculos_.AfterScroll = [this](engine::TDataSet&) { ShowPosition(); };
  BuildActions();
  ShowPosition();
  resize(1400, 860);
  // The page fits the preview's width once the window is laid out.
  QTimer::singleShot(0, this, [this] { preview_->FitPageWidth(); });
}

// Members are destroyed before the QMainWindow base deletes its child widgets, so report_ would go
// first. Deleting the preview here also takes it out of the splitter, and Qt does not delete it
// again.
TDemoWindow::~TDemoWindow() {
  delete preview_;  // it refers to the report
}

// The controls are created without a parent; they get one when their layouts are joined to the
// panel's layout at the end. A control left out of the layouts would be neither shown nor deleted
// with the panel.
QWidget* TDemoWindow::BuildRecordPanel() {
  auto* panel = new QGroupBox(QStringLiteral("Vehículo"));
  auto* form = new QFormLayout;

  auto* matricula = new TDBEdit;
  matricula->SetDataSource(&vehiculos_source_);
  matricula->SetDataField("MATRICULA");
  form->addRow(QStringLiteral("Matrícula:"), matricula);

  auto* marca = new TDBComboBox;
  marca->SetItems({"Iveco", "Mercedes", "Renault", "Scania", "Volvo"});
  marca->SetEditableText(true);
  marca->SetDataSource(&vehiculos_source_);
  marca->SetDataField("MARCA");
  form->addRow(QStringLiteral("Marca:"), marca);

  auto* km = new TDBEdit;
  km->SetDataSource(&vehiculos_source_);
  km->SetDataField("KILOMETROS");
  km->setAlignment(Qt::AlignRight);
  form->addRow(QStringLiteral("Kilómetros:"), km);

  // Shows NOMBRE from the companies but works on the code in EMPRESA: the sixth vehicle (i = 5)
  // holds 1 + 5 % 4 = 2, the second company.
  auto* empresa = new TDBLookupComboBox;
  empresa->SetListSource(&empresas_source_);
  empresa->SetKeyField("CODIGO");
  empresa->SetListField("NOMBRE");
  empresa->SetDataSource(&vehiculos_source_);
  empresa->SetDataField("EMPRESA");
  form->addRow(QStringLiteral("Empresa:"), empresa);

  auto* alta = new TDBText;
  alta->SetDataSource(&vehiculos_source_);
  alta->SetDataField("FECHA_ALTA");
  form->addRow(QStringLiteral("Fecha de alta:"), alta);

  auto* disponible = new TDBCheckBox;
  disponible->setText(QStringLiteral("Disponible"));
  disponible->SetDataSource(&vehiculos_source_);
  disponible->SetDataField("DISPONIBLE");
  form->addRow(QString(), disponible);

  auto* estado = new TDBRadioGroup;
  estado->setTitle(QStringLiteral("Estado"));
  estado->SetItems({QStringLiteral("Disponible"), QStringLiteral("Averiado"), QStringLiteral("En taller")});
  // Paired by position with the captions above, and the same letters FillVehicles stores: D is
  // Disponible, A is Averiado, T is En taller.
  estado->SetValues({"D", "A", "T"});
  estado->SetDataSource(&vehiculos_source_);
  estado->SetDataField("ESTADO");

  auto* notas = new TDBMemo;
  notas->SetDataSource(&vehiculos_source_);
  notas->SetDataField("OBSERVACIONES");
  notas->setMaximumHeight(70);

  auto* foto = new TDBImage;
  foto->SetDataSource(&vehiculos_source_);
  foto->SetDataField("FOTO");
  // Leaves room for the 160 by 100 picture at full size.
  foto->setMinimumSize(180, 115);
  foto->setFrameShape(QFrame::StyledPanel);

  auto* navegador = new TDBNavigator;
  navegador->SetDataSource(&vehiculos_source_);
  common::MarcarNavegador(*navegador);

  auto* right = new QVBoxLayout;
  right->addWidget(foto);
  right->addWidget(estado);
  auto* top = new QHBoxLayout;
  top->addLayout(form, 3);
  top->addLayout(right, 2);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(navegador, 0, Qt::AlignLeft);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("Observaciones:")));
  layout->addWidget(notas);
  return panel;
}

void TDemoWindow::BuildReport() {
  using platform::report::SystemField;
  report_.title = QStringLiteral("Relación de vehículos");
  // report_rows_ is declared before report_ in the class, so it outlives the report that points to
  // it.
  report_.SetSource(&report_rows_);
  common::AnadirCabeceraPieInforme(report_, [] {
    platform::report::StandardPageData data;
    data.holder = QStringLiteral("Transportes del Norte");
    data.user = QStringLiteral("Usuario: Begoña");
    data.program_version = QStringLiteral("uidemo");
    return data;
  });
  auto& header = report_.ColumnHeader();
  // Room for labels 6 high and the rule at 6.5.
  header.height = 7;
  // One table drives both the headings and the data fields, so a column moved here moves in both.
  // Each x must clear the previous x + w: Marca ends at 30 + 30 = 60 and Modelo starts at 62. The
  // last column ends at 184, inside the 186 rule.
  const struct { double x, w; const char* title; const char* field; Qt::Alignment align; } columns[] = {
      {0, 28, "Matrícula", "MATRICULA", Qt::AlignLeft},   {30, 30, "Marca", "MARCA", Qt::AlignLeft},
      {62, 28, "Modelo", "MODELO", Qt::AlignLeft},        {92, 30, "Kilómetros", "KILOMETROS", Qt::AlignRight},
      {126, 26, "Alta", "FECHA_ALTA", Qt::AlignHCenter},  {154, 30, "Combustible", "COMBUSTIBLE", Qt::AlignLeft}};
  for (const auto& c : columns) {
    header.AddLabel(QRectF(c.x, 0, c.w, 6), QString::fromUtf8(c.title)).Bold().Align(c.align | Qt::AlignVCenter);
    report_.Detail().AddDataText(QRectF(c.x, 0, c.w, 5), QString::fromLatin1(c.field)).Align(c.align | Qt::AlignVCenter);
  }
  header.AddLine(QLineF(0, 6.5, 186, 6.5));
  report_.Detail().height = 5;
  auto& summary = report_.Summary();
  // Counts when the callback runs, not when the report is built, so rows added or deleted since
  // then are reflected.
  summary.AddExpression(QRectF(0, 1, 120, 6), [this](const platform::report::RowView&) {
    return QStringLiteral("Total de vehículos: %1").arg(vehiculos_.RecordCount());
  }).Bold();
}

void TDemoWindow::BuildActions() {
  const QStyle* s = style();
  // The last number in each Add below is an index into this list, so the order matters. Both
  // search actions share icon 4.
  actions_.SetImages({s->standardIcon(QStyle::SP_MediaSkipBackward), s->standardIcon(QStyle::SP_MediaSeekBackward),
                      s->standardIcon(QStyle::SP_MediaSeekForward), s->standardIcon(QStyle::SP_MediaSkipForward),
                      s->standardIcon(QStyle::SP_FileDialogContentsView), s->standardIcon(QStyle::SP_BrowserReload)});
  actions_.Add({"AccionPrimero", QStringLiteral("&Primero"), QStringLiteral("Primer registro"), {}, 0});
  actions_.Add({"AccionAnterior", QStringLiteral("&Anterior"), QStringLiteral("Registro anterior"), {}, 1});
  actions_.Add({"AccionSiguiente", QStringLiteral("&Siguiente"), QStringLiteral("Registro siguiente"), {}, 2});
  actions_.Add({"AccionUltimo", QStringLiteral("Ú&ltimo"), QStringLiteral("Último registro"), {}, 3});
  actions_.Add({"AccionBuscar", QStringLiteral("&Buscar"), QStringLiteral("Buscar Registro"), QKeySequence(Qt::CTRL | Qt::Key_B), 4});
  actions_.Add({"AccionRepiteBuscar", QStringLiteral("&Repetir Busqueda"), QStringLiteral("Repetir Busqueda"), QKeySequence(Qt::Key_F3), 4});
  actions_.Add({"AccionVistaPrevia", QStringLiteral("&Vista previa"), QStringLiteral("Volver a preparar el informe"), {}, 5});
  // Takes the work by value and copies it into the returned handler, which runs long after this
  // function has ended.
  auto guarded = [](std::function<void()> work) { return [work] { GuardedRun(work); }; };
  actions_.OnExecute("AccionPrimero", guarded([this] { vehiculos_.First(); }));
  actions_.OnExecute("AccionAnterior", guarded([this] { vehiculos_.Prior(); }));
  actions_.OnExecute("AccionSiguiente", guarded([this] { vehiculos_.Next(); }));
  actions_.OnExecute("AccionUltimo", guarded([this] { vehiculos_.Last(); }));
  actions_.OnExecute("AccionBuscar", [this] {
    // FormBuscarTexto is a global pointer that main sets before it creates the window and clears
    // after the event loop; it must be set whenever this runs.
    if (common::HayRegistros(vehiculos_.RecordCount()))
      common::FormBuscarTexto->Buscar(vehiculos_, common::TFormBuscarTexto::kNuevaBusqueda, "Matriculas");
  });
  actions_.OnExecute("AccionRepiteBuscar", [this] {
    if (common::HayRegistros(vehiculos_.RecordCount()))
      common::FormBuscarTexto->Buscar(vehiculos_, common::TFormBuscarTexto::kRepetirBusqueda, "Matriculas");
  });
  actions_.OnExecute("AccionVistaPrevia", [this] {
    delete preview_;
    preview_ = common::CrearVistaPrevia(report_, true, true).release();
    preview_->setWindowFlags(Qt::Widget);
    // The cast holds because the constructor makes a QSplitter the central widget. With the old
    // preview deleted, the new one lands to the right of the grid side again.
    static_cast<QSplitter*>(centralWidget())->addWidget(preview_);
    // Reads preview_ when the timer fires, so it acts on the preview current at that moment.
    QTimer::singleShot(0, this, [this] { preview_->FitPageWidth(); });
  });
  auto* bar = addToolBar(QStringLiteral("Vehículos"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The names must be the ones registered with Add above.
  platform::FillToolBar(*bar, actions_,
                        {"AccionPrimero", "AccionAnterior", "AccionSiguiente", "AccionUltimo", "-", "AccionBuscar",
                         "AccionRepiteBuscar", "-", "AccionVistaPrevia"});
}

// Needs position_ to exist. Both numbers are read afresh on each call, giving for instance
// "Registro 3 de 250".
void TDemoWindow::ShowPosition() {
  position_->setText(QStringLiteral("Registro %1 de %2").arg(vehiculos_.RecNo()).arg(vehiculos_.RecordCount()));
}

}  // namespace uidemo
