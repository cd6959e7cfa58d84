#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("DA-1 Editor");
    w.setCentralWidget(new QLabel("DA-1 Editor"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
